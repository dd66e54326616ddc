#pragma once
// Easing curves: progress in [0, 1] to eased progress. Every curve gives 0 at 0 and 1 at 1;
// back and elastic curves overshoot in between. Shared by tweens and camera blends.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Custom,  // a curve given by code or by points; linear when none is given
};

// The ease used when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress; `t` is clamped to [0, 1]. Custom evaluates as linear.
float EaseValue(Ease ease, float t);

// A custom curve as points (t, value) sorted by t, joined by straight lines; values before the
// first point and after the last are held. An empty curve is linear.
float EvaluateCurve(const std::vector<Vec2>& points, float t);

using EaseFunction = std::function<float(float)>;

// Name of each curve as scene data writes it ("OutQuad"), in enum order.
const std::vector<std::pair<std::string, int>>& EaseNames();

}  // namespace engine
