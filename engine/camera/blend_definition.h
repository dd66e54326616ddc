#pragma once
// How the camera brain moves from one virtual camera to the next: a style, a length in
// seconds and, for the custom style, a curve.
//
//   "defaultBlend": {"style": 1, "seconds": 2}                       // or "style": "EaseInOut"
//   "defaultBlend": {"style": "Custom", "seconds": 1, "customCurve": [[0, 0], [0.5, 0.8], [1, 1]]}
#include <string>
#include <utility>
#include <vector>

#include "engine/core/type_registry.h"

namespace engine {

// Keys of (time, value) sorted by time, joined by straight lines; values before the first key
// and after the last are held.
struct AnimationCurve {
    struct Key {
        float time = 0;
        float value = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::vector<Key> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> k) : keys(k) {}
    static AnimationCurve Linear01() { return AnimationCurve{{0, 0}, {1, 1}}; }

    bool empty() const { return keys.empty(); }
    // 0 for an empty curve.
    float Evaluate(float t) const;
    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

enum class BlendStyle : int {
    Cut = 0,
    EaseInOut = 1,
    EaseIn = 2,    // leaves at full speed, slows into the new camera
    EaseOut = 3,   // starts slowly, arrives at full speed
    HardIn = 4,    // slow start, sharp arrival
    HardOut = 5,   // sharp start, slow arrival
    Linear = 6,
    Custom = 7,    // the definition's own curve
};
inline constexpr int kBlendStyleCount = 8;

// Names as scene data may write them, in style order.
const std::vector<std::pair<std::string, int>>& BlendStyleNames();

struct BlendDefinition {
    int style = int(BlendStyle::EaseInOut);  // a BlendStyle value, 0 to 7
    float seconds = 2;
    AnimationCurve customCurve = AnimationCurve::Linear01();

    BlendDefinition() = default;
    BlendDefinition(int style, float seconds) : style(style), seconds(seconds) {}
    BlendDefinition(BlendStyle style, float seconds) : style(int(style)), seconds(seconds) {}

    // True when the change is instant: the cut style or no length.
    bool isCut() const { return style == int(BlendStyle::Cut) || seconds <= 0; }
    // The blend's weight of the new camera after `elapsed` seconds (1 once it is over).
    float WeightAt(float elapsed) const;
    friend bool operator==(const BlendDefinition&, const BlendDefinition&) = default;
};

// Shaped progress for a style: `t` (clamped to [0, 1]) to a weight that is 0 at 0 and 1 at 1.
// A custom style reads `curve` (linear when it is empty); an unknown style is linear.
float BlendWeight(int style, float t, const AnimationCurve& curve = {});

// Scene data: a curve is [[time, value], ...] with times ascending.
template <>
struct FieldCodec<AnimationCurve> {
    static void read(const json& j, AnimationCurve& v, ReadContext& ctx);
    static json write(const AnimationCurve& v, const TypeRegistry& types);
    static void copy(const AnimationCurve& s, AnimationCurve& d, const RefRemap&) { d = s; }
};

// Scene data: {"style": 0..7 or a style name, "seconds": number >= 0, "customCurve": curve};
// keys left out keep their values.
template <>
struct FieldCodec<BlendDefinition> {
    static void read(const json& j, BlendDefinition& v, ReadContext& ctx);
    static json write(const BlendDefinition& v, const TypeRegistry& types);
    static void copy(const BlendDefinition& s, BlendDefinition& d, const RefRemap&) { d = s; }
};

}  // namespace engine
