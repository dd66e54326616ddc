/*
 * Carries out one call wired in scene data: it looks up the receiver at the moment of the call,
 * picks the argument, hands both to the operation, and logs an error when the operation refuses
 * the value.
 */
#include "engine/core/event_list.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Text: return "text";
        case ArgKind::Object: return "object";
        case ArgKind::Enum: return "enum";
        case ArgKind::Color: return "colour";
        case ArgKind::IntList: return "int list";
        case ArgKind::Args: return "arguments";
    }
    return "?";
}

void WiredCall::Run(const Value* dynamicArg) const {
    GameObject* go = target.get();
    if (!go || !component || !op) return;
    Object* self = component->isGameObject ? static_cast<Object*>(go) : go->GetComponent(*component);
    if (!self) return;
    // A dynamic call invoked without a value falls back to the fixed `arg`.
    const Value& v = dynamic && dynamicArg ? *dynamicArg : arg;
    // An operation of several parameters reads only `args`, so the value the list was invoked with
    // never reaches it.
    const bool ok = op->arg == ArgKind::Args ? op->callArgs && op->callArgs(*self, args) : op->call(*self, v);
    if (!ok)
        go->world().log().Error("Event call " + component->name + "." + op->name + " on " + go->path() +
                                ": argument does not fit");
}

}  // namespace engine
