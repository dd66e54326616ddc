#pragma once
namespace engine {
class TypeRegistry;
// Registers Animator, TweenAnimation and the animation enums (Ease, LoopType, RotateMode,
// TweenAnimationType).
void registerAnimTypes(TypeRegistry& types);
}  // namespace engine
