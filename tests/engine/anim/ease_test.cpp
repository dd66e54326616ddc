/*
 * Checks the easing functions as plain calculations, without a world or frames. A table gives each
 * curve's value at half progress, and one loop tests those values together with the ends and the
 * clamping. Further tests cover the symmetry of in-out curves and the evaluation of curves given
 * as points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ease.h"

using namespace engine;

namespace {
// NaN: no single known value at one half (only the ends are checked).
constexpr float kAny = NAN;

struct EaseCase {
    Ease ease;
    float half;
};

// Paired In and Out values add up to 1, as 0.25 and 0.75 do for Quad. Back and Elastic leave the
// range 0 to 1 on the way, so results must not be clamped.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.2928932f},     {Ease::OutSine, 0.7071068f},     {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},          {Ease::OutQuad, 0.75f},          {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},        {Ease::OutCubic, 0.875f},        {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},       {Ease::OutQuart, 0.9375f},       {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},      {Ease::OutQuint, 0.96875f},      {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},       {Ease::OutExpo, 0.96875f},       {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.1339746f},     {Ease::OutCirc, 0.8660254f},     {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},    {Ease::OutBack, 1.0876975f},     {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},  {Ease::OutElastic, 1.015625f},   {Ease::InOutElastic, kAny},
    {Ease::InBounce, 0.234375f},    {Ease::OutBounce, 0.765625f},    {Ease::InOutBounce, 0.5f},
    {Ease::Custom, 0.5f},
};
}  // namespace

TEST(Ease, EveryCurveRunsFromZeroToOneWithKnownMidpoints) {
    // The enum value is used below as an index into EaseNames, and a new ease without a row here
    // fails this count.
    ASSERT_EQ(sizeof(kCases) / sizeof(kCases[0]), EaseNames().size());
    for (const EaseCase& c : kCases) {
        const std::string& name = EaseNames()[size_t(c.ease)].first;
        // The ends are compared exactly, not within a tolerance, so an eased value lands on its
        // target without a rounding error.
        EXPECT_EQ(EaseValue(c.ease, 0), 0.0f) << name;
        EXPECT_EQ(EaseValue(c.ease, 1), 1.0f) << name;
        if (!std::isnan(c.half)) {
            EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f) << name;
        }
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(EaseValue(c.ease, 2.0f), 1.0f) << name;
    }
}

TEST(Ease, InOutCurvesAreSymmetric) {
    // This also covers InOutElastic, which has no midpoint in the table.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutExpo, Ease::InOutCirc,
                   Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-4f) << EaseNames()[size_t(e)].first << " " << t;
}

TEST(Ease, CurvePointsJoinByStraightLinesAndHoldAtTheEnds) {
    const std::vector<Vec2> curve{{0, 0}, {0.5f, 0.8f}, {1, 1}};
    // 0.25 is half way from 0 to 0.5, so the result is half way from 0 to 0.8.
    EXPECT_FLOAT_EQ(EvaluateCurve(curve, 0.25f), 0.4f);
    EXPECT_FLOAT_EQ(EvaluateCurve(curve, 0.75f), 0.9f);
    EXPECT_FLOAT_EQ(EvaluateCurve(curve, -1), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateCurve(curve, 2), 1.0f);
    // Without points the progress itself comes back.
    EXPECT_FLOAT_EQ(EvaluateCurve({}, 0.3f), 0.3f);
}
