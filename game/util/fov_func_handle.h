#pragma once
// Hooks for a field-of-view animation: its start writes "Start" to the log; its end does nothing.
#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FOV_Func_Handle : public engine::Behaviour {
public:
    void FOV_Func();
    void FOV_End() {}

    static void Describe(engine::TypeBuilder<FOV_Func_Handle>& t);
};

}  // namespace game
