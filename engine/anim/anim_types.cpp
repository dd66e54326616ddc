/*
 * Gives a type registry the strings by which scene data names the animation enums and components,
 * tying each enum string to its integer value and each component string to its C++ class.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animator.h"
#include "engine/anim/ease.h"
#include "engine/anim/procedural_rig.h"
#include "engine/anim/tween_animation.h"
#include "engine/anim/tweens.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerAnimTypes(TypeRegistry& types) {
    // Ease takes its pairs from the shared EaseNames table; the enums below list theirs by hand,
    // so a new enumerator there needs its own pair here.
    types.enumeration<Ease>("Ease", EaseNames());
    types.enumeration<LoopType>("LoopType", {{"Restart", int(LoopType::Restart)}, {"Yoyo", int(LoopType::Yoyo)}});
    types.enumeration<RotateMode>("RotateMode",
                                  {{"Shortest", int(RotateMode::Shortest)}, {"Beyond360", int(RotateMode::Beyond360)}});
    types.enumeration<TweenAnimationType>("TweenAnimationType",
                                          {{"Move", int(TweenAnimationType::Move)},
                                           {"LocalMove", int(TweenAnimationType::LocalMove)},
                                           {"Rotate", int(TweenAnimationType::Rotate)},
                                           {"LocalRotate", int(TweenAnimationType::LocalRotate)},
                                           {"Scale", int(TweenAnimationType::Scale)},
                                           {"Fade", int(TweenAnimationType::Fade)},
                                           {"ShakeRotation", int(TweenAnimationType::ShakeRotation)}});
    // AnimatorController gets no entry of its own: it is plain data, read and written through its
    // FieldCodec specialization.
    types.add<Animator>("Animator");
    types.add<TweenAnimation>("TweenAnimation");
    types.add<ProceduralRig>("ProceduralRig");
}

}  // namespace engine
