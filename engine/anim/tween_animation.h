#pragma once
// A tween set up in scene data on an object, played on enable or by id:
//
//   { "type": "TweenAnimation", "id": "HandleRotate", "animation": "LocalRotate", "to": [0, 0, -30],
//     "duration": 0.2, "loops": 2, "loopType": "Yoyo", "autoPlay": false }
//
// "to" and "from" are [x, y, z] (Euler angles for rotations) or one number (alpha for Fade, a
// uniform scale). Without "from" the tween starts from the value the target has when it first
// starts; "relative" makes "to" an offset from that start. A restart goes back to the start
// value captured the first time. Fade drives the alpha of a component of the target that has
// a writable "alpha" field or a "SetAlpha" operation (a UI group).
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/anim/tweens.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/type_registry.h"  // FieldCodec

namespace engine {

template <class T> class TypeBuilder;

enum class TweenAnimationType { Move, LocalMove, Rotate, LocalRotate, Scale, Fade, ShakeRotation };

// A tween end value: one number (every axis) or [x, y, z]; `set` tells whether data gave it.
struct TweenValue {
    Vec3 value{0};
    bool set = false;
};

template <>
struct FieldCodec<TweenValue> {
    static void read(const json& j, TweenValue& v, ReadContext& ctx);
    static json write(const TweenValue& v, const TypeRegistry&);
    static void copy(const TweenValue& s, TweenValue& d, const RefRemap&) { d = s; }
};

class TweenAnimation : public Behaviour {
public:
    static void Describe(TypeBuilder<TweenAnimation>& t);

    std::string id;
    TweenAnimationType animation = TweenAnimationType::LocalMove;
    Ref<GameObject> target;  // null: this object
    TweenValue from;
    TweenValue to;
    bool relative = false;
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    std::vector<Vec2> curve;  // points (t, value) for Ease::Custom
    int loops = 1;            // -1: forever
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;  // restart whenever enabled
    bool ignoreTimeScale = false;
    RotateMode rotateMode = RotateMode::Shortest;
    int vibrato = 10;  // ShakeRotation: "to" is the strength in degrees
    float randomness = 90;
    bool fadeOut = true;
    EventList onStart;
    EventList onComplete;

    void OnEnable() override;

    // Operations on the tween animations of this object: those with the id, or all.
    void RestartById(const std::string& tweenId);
    void PlayById(const std::string& tweenId);
    void PauseById(const std::string& tweenId);
    void Restart();
    void Play();
    void Pause();

    // The same from code on any object; an empty id means all. Returns how many were found.
    static int RestartOn(GameObject& object, const std::string& tweenId = {});
    static int PlayOn(GameObject& object, const std::string& tweenId = {});
    static int PauseOn(GameObject& object, const std::string& tweenId = {});

    // This animation's tween (inactive until it first plays).
    const Tween& tween() const { return tween_; }
    bool IsPlaying() const { return tween_.IsPlaying(); }

    void RestartSelf();
    void PlaySelf();
    void PauseSelf();

private:
    bool Build();
    Tween BuildFade(GameObject& go);

    Tween tween_;
    bool built_ = false;
    bool external_ = false;  // built on another object's transform
};

}  // namespace engine
