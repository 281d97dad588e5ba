/*
 * Checks EaseValue against known numbers at the ends and inside the curves, then the parsing of
 * ease and loop names. The long calls pass ease, time, duration, overshoot or amplitude (the flash
 * count for the Flash family) and period; the short ones leave the last three at their defaults.
 * The tests share no state, and the loops add a trace so that a failure names the ease concerned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

namespace Platform {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The Flash family ends where its flash count says: odd counts at 1 (checked with 3).
    for (int i = 0; i < kEaseCount; ++i) {
        // The cast relies on the enumerators running without gaps from 0 to kEaseCount - 1.
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(ToString(e)));
        // Relies on the Flash family standing last in the enum; an ease added after it would be
        // treated as a flash here.
        const bool flash = e >= Ease::Flash;
        const float amount = flash ? 3.0f : kDefaultOvershoot;
        EXPECT_NEAR(EaseValue(e, 0.0f, 1.0f, amount, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1.0f, 1.0f, amount, 0.0f), 1.0f, 1e-6f);
        // Durations other than 1 scale the time, not the result.
        EXPECT_NEAR(EaseValue(e, 2.5f, 2.5f, amount, 0.0f), 1.0f, 1e-5f);
    }
}

// The In, Out and InOut forms of a family are tied together. OutBounce at 0.5 is 0.765625, so
// InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
TEST(EaseTest, MidValuesMatchTheClassicCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Unset, 0.5f, 0.75f},  // stands for OutQuad here
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.5f, 0.97836f},
        {Ease::InElastic, 0.5f, -0.0528837f},
        {Ease::InOutElastic, 0.25f, 0.0257967f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.ease)) + " at " + std::to_string(c.t));
        // The tolerance leaves room for expected values given to few digits, such as 0.97836.
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-4f);
    }
}

TEST(EaseTest, FlashCountsFlashesAndEndsByParity) {
    // Two flashes: up to 1 at the middle, back to 0 at the end.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.25f, 1.0f, 2.0f, 0.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, 1.0f, 2.0f, 0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.75f, 1.0f, 2.0f, 0.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f, 1.0f, 2.0f, 0.0f), 0.0f, 1e-6f);
    // The In/Out variants shape each flash with a quadratic.
    EXPECT_NEAR(EaseValue(Ease::InFlash, 0.25f, 1.0f, 2.0f, 0.0f), 0.25f, 1e-6f);
    // Each of the two flashes lasts 0.5, so time 0.25 is half way through the first: InFlash gives
    // 0.5 * 0.5 = 0.25 and OutFlash 1 - 0.25 = 0.75.
    EXPECT_NEAR(EaseValue(Ease::OutFlash, 0.25f, 1.0f, 2.0f, 0.0f), 0.75f, 1e-6f);
    // Time 0.125 is a quarter into the first flash, where the quadratic gives 2 * 0.25 * 0.25 =
    // 0.125. Time 0.75 is the middle of the second flash, half way down.
    EXPECT_NEAR(EaseValue(Ease::InOutFlash, 0.125f, 1.0f, 2.0f, 0.0f), 0.125f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutFlash, 0.75f, 1.0f, 2.0f, 0.0f), 0.5f, 1e-6f);
    // One flash is a plain ease; the default overshoot (1.70158 flashes) ends part way.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.4f, 1.0f, 1.0f, 0.0f), 0.4f, 1e-6f);
    // The second flash is cut off about 0.7 of the way down, so the result lies strictly between 0
    // and 1. That is why the end point test passes a whole flash count instead of the default.
    const float end = EaseValue(Ease::Flash, 1.0f);
    EXPECT_GT(end, 0.0f);
    EXPECT_LT(end, 1.0f);
}

TEST(EaseTest, FlashPeriodWeighsTheFlashes) {
    // Four flashes fading in: the first peak is lower than the third.
    const float first = EaseValue(Ease::Flash, 0.125f, 1.0f, 4.0f, -1.0f);
    const float third = EaseValue(Ease::Flash, 0.625f, 1.0f, 4.0f, -1.0f);
    EXPECT_NEAR(first, 0.25f, 1e-6f);
    EXPECT_NEAR(third, 0.5f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.125f, 1.0f, 4.0f, 0.0f), 0.5f, 1e-6f);
}

TEST(EaseTest, ParametersChangeBackAndElastic) {
    // No overshoot: Back becomes a cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 1.0f, 0.0f, 0.0f), 0.125f, 1e-6f);
    // A longer elastic period swings fewer times: the value at 0.5 differs.
    EXPECT_GT(std::fabs(EaseValue(Ease::OutElastic, 0.5f, 1.0f, 1.0f, 0.3f) -
                        EaseValue(Ease::OutElastic, 0.5f, 1.0f, 1.0f, 0.7f)),
              1e-3f);
    // Amplitudes below 1 act as 1.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutElastic, 0.3f, 1.0f, 0.2f, 0.0f),
                    EaseValue(Ease::OutElastic, 0.3f, 1.0f, 1.0f, 0.0f));
    // Zero duration: already there.
    EXPECT_EQ(EaseValue(Ease::InQuad, 0.0f, 0.0f), 1.0f);
}

TEST(EaseTest, NamesAndNumbersParse) {
    EXPECT_EQ(TryParseEase("OutBounce"), Ease::OutBounce);
    EXPECT_EQ(TryParseEase("30"), Ease::OutBounce);
    EXPECT_EQ(TryParseEase("0"), Ease::Unset);
    EXPECT_EQ(TryParseEase("35"), Ease::InOutFlash);
    EXPECT_EQ(TryParseEase("InOutFlash"), Ease::InOutFlash);
    // The whole text must match: case, spaces, sign and decimal point all count, and 36 is one
    // past the last number.
    for (const char* bad : {"outbounce", "36", "-1", "", " 1", "1.0", "Linear "}) {
        EXPECT_FALSE(TryParseEase(bad).has_value()) << bad;
    }
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        // Holds for Unset as well, so a name written with ToString can be read back for each ease.
        EXPECT_EQ(TryParseEase(ToString(e)), e);
    }
    EXPECT_EQ(TryParseLoopType("Yoyo"), LoopType::Yoyo);
    EXPECT_EQ(TryParseLoopType("2"), LoopType::Incremental);
    EXPECT_EQ(TryParseLoopType("Restart"), LoopType::Restart);
    EXPECT_FALSE(TryParseLoopType("yoyo").has_value());
    EXPECT_FALSE(TryParseLoopType("3").has_value());
}

}  // namespace
}  // namespace Platform
