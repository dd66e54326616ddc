#pragma once
// Read-only state computed on demand (a screen rect, a visual state): dumped like registered
// state, never set from data and not copied by Instantiate.
#include <functional>
#include <string>

#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

template <class T>
void ComputedState(TypeBuilder<T>& t, std::string name, std::function<json(const T&)> get) {
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = true;
    f.read = [n = f.name](void*, const json&, ReadContext& ctx) { ctx.Error("\"" + n + "\" is read-only"); };
    f.write = [get](const void* owner, const TypeRegistry&) { return get(*static_cast<const T*>(owner)); };
    f.copy = [](const void*, void*, const RefRemap&) {};
    t.info().fields.push_back(std::move(f));
}

inline json RectToJson(const Rect& r) { return json::array({r.x, r.y, r.width, r.height}); }

}  // namespace engine::ui
