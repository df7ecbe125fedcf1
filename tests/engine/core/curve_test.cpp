/*
 * Checks what AnimationCurve and Gradient read at their keys, between them and beyond them. The
 * linear curve is tested from a table of points, while the other tests build a curve or gradient
 * and evaluate it directly. Past the first or last key the end value is held, and without keys a
 * curve reads 0 and a gradient opaque white.
 */
#include "engine/core/curve.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/printers.h"

namespace {

using engine::AnimationCurve;
using engine::Gradient;

struct CurvePoint {
    float time;
    float value;
};

// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// CurvePoint; without it a failing case prints as raw bytes.
void PrintTo(const CurvePoint& c, std::ostream* os) {
    *os << "at " << c.time << " reads " << c.value;
}

class LinearCurveTest : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(LinearCurveTest, FollowsTheLineAndHoldsItsEndsOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(1, 2, 3, 10);
    EXPECT_NEAR(curve.Evaluate(GetParam().time), GetParam().value, 1e-5f);
}

// The line climbs 8 over 2 time units, so 1.5 reads 2 + 0.5 * 4 = 4. A line that ran on past its
// keys would read 1.96 at 0.99 and fail.
INSTANTIATE_TEST_SUITE_P(Points, LinearCurveTest,
                         ::testing::Values(CurvePoint{-100, 2}, CurvePoint{0.99f, 2}, CurvePoint{1, 2},
                                           CurvePoint{1.5f, 4}, CurvePoint{2, 6}, CurvePoint{3, 10},
                                           CurvePoint{3.01f, 10}, CurvePoint{1e6f, 10}));

TEST(AnimationCurveTest, EaseInOutIsSymmetricAndSlowAtItsEnds) {
    AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 10);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-5f);
    // A straight line would read 1.0 here, so a lower value shows the slow start.
    EXPECT_LT(curve.Evaluate(0.1f), 1.0f);
    EXPECT_NEAR(curve.Evaluate(0.25f) + curve.Evaluate(0.75f), 10, 1e-4f);
    EXPECT_EQ(curve.Evaluate(2), 10);
}

TEST(AnimationCurveTest, KeysAddedOutOfOrderAreSortedAndHit) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(3), 0) << "a curve without keys reads 0";
    curve.AddKey({2, 20});
    curve.AddKey({0, 5});
    curve.AddKey({1, -3});
    // Ends the test if a key was lost, since keys()[2] below would then read past the end.
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0);
    EXPECT_EQ(curve.keys()[2].time, 2);
    EXPECT_NEAR(curve.Evaluate(0), 5, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1), -3, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2), 20, 1e-5f);
    EXPECT_EQ(curve.Evaluate(-1), 5);
    EXPECT_EQ(curve.Evaluate(9), 20);
}

TEST(AnimationCurveTest, SingleKeyHoldsEverywhere) {
    AnimationCurve curve({{4, 7}});
    EXPECT_EQ(curve.Evaluate(0), 7);
    EXPECT_EQ(curve.Evaluate(4), 7);
    EXPECT_EQ(curve.Evaluate(8), 7);
}

// Colour and alpha have separate keys: colour at 0, 0.5 and 1, alpha only at 0 and 1.
Gradient BlackToWhite(Gradient::Mode mode) {
    return Gradient({{{0, 0, 0}, 0}, {{1, 0.5f, 0}, 0.5f}, {{1, 1, 1}, 1}}, {{1, 0}, {0, 1}}, mode);
}

TEST(GradientTest, BlendsBetweenKeysAndClampsOutsideZeroToOne) {
    Gradient gradient = BlackToWhite(Gradient::Mode::Blend);
    engine::Color quarter = gradient.Evaluate(0.25f);
    EXPECT_NEAR(quarter.r, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter.g, 0.25f, 1e-5f);
    EXPECT_NEAR(quarter.b, 0, 1e-5f);
    EXPECT_NEAR(quarter.a, 0.75f, 1e-5f);
    EXPECT_EQ(gradient.Evaluate(-3), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(gradient.Evaluate(7), engine::Color(1, 1, 1, 0));
}

TEST(GradientTest, FixedModeHoldsThePreviousKey) {
    Gradient gradient = BlackToWhite(Gradient::Mode::Fixed);
    EXPECT_EQ(gradient.Evaluate(0.25f), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(gradient.Evaluate(0.5f), engine::Color(1, 0.5f, 0, 1));
    // The colour has moved on to its key at 0.5, but alpha stays 1 until its next key at 1.
    EXPECT_EQ(gradient.Evaluate(0.75f), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(gradient.Evaluate(1), engine::Color(1, 1, 1, 0));
}

TEST(GradientTest, NoKeysReadsOpaqueWhite) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), engine::Color(1, 1, 1, 1));
}

}  // namespace
