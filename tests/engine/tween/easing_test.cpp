/*
 * Checks the easing curves as plain functions of time from 0 to 1, and the lookup of a curve by
 * name. Every curve but Punch must start at 0 and end at 1; single values, the overshoot of the
 * back curves and the range of the bounce are then fixed on top of that.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/easing.h"

using engine::Ease;
using engine::evaluate;

namespace {

// Punch is left out because it returns to 0 at the end; it has checks of its own. A new curve has
// to be added here by hand to be covered.
const Ease kAllButPunch[] = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InBack,   Ease::OutBack,     Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
};

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (Ease ease : kAllButPunch) {
        EXPECT_NEAR(evaluate(ease, 0.0f), 0.0f, 1e-5f) << static_cast<int>(ease);
        EXPECT_NEAR(evaluate(ease, 1.0f), 1.0f, 1e-5f) << static_cast<int>(ease);
    }
    EXPECT_EQ(evaluate(Ease::Punch, 0.0f), 0.0f);
    EXPECT_EQ(evaluate(Ease::Punch, 1.0f), 0.0f);
}

TEST(Easing, CurvesHitKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // In and out forms mirror each other: OutBounce gives 0.765625 halfway, so InBounce gives 1 -
    // 0.765625 = 0.234375. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. At 1 / 2.75 the bounce
    // reaches 1 for the first time, well before its end.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},      {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

// Samples 1001 points, ends included, and keeps the extremes. The back curves must pass their end
// values by about a tenth.
TEST(Easing, BackOvershootsAndUndershootsBounceStaysInside) {
    float outBackPeak = 0.0f;
    float inBackDip = 0.0f;
    float bounceLow = 1.0f;
    float bounceHigh = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        outBackPeak = std::max(outBackPeak, evaluate(Ease::OutBack, t));
        inBackDip = std::min(inBackDip, evaluate(Ease::InBack, t));
        bounceLow = std::min(bounceLow, evaluate(Ease::OutBounce, t));
        bounceHigh = std::max(bounceHigh, evaluate(Ease::OutBounce, t));
    }
    EXPECT_NEAR(outBackPeak, 1.1f, 0.005f);
    EXPECT_NEAR(inBackDip, -0.1f, 0.005f);
    EXPECT_GE(bounceLow, 0.0f);
    EXPECT_LE(bounceHigh, 1.0f + 1e-6f);
}

TEST(Easing, NamesInTheirUsualSpellings) {
    struct Case {
        const char* name;
        std::optional<Ease> expected;
    };
    // Case, separators, word order and an "ease" prefix make no difference in these spellings. An
    // unknown or empty name gives no value rather than the default curve.
    const Case cases[] = {
        {"out-back", Ease::OutBack},   {"OutBack", Ease::OutBack},       {"back-out", Ease::OutBack},
        {"in_back", Ease::InBack},     {"in-out-quad", Ease::InOutQuad}, {"InOutCubic", Ease::InOutCubic},
        {"linear", Ease::Linear},      {"out-bounce", Ease::OutBounce},  {"in-bounce", Ease::InBounce},
        {"elastic punch", Ease::Punch}, {"default", Ease::OutQuad},      {"easeInQuad", Ease::InQuad},
        {"sideways", std::nullopt},    {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::easeByName(c.name), c.expected) << c.name;
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
