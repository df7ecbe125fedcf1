/*
 * Checks SmoothFloat, a value that eases toward a target a step at a time, against numbers worked
 * out for known frame times. An Update reads the engine's clock, so the tests step a frame first
 * to give it a duration and may then update many times on that same duration. The tests cover the
 * size of one step, the long run, angles, the speed cap, the choice of clock, snapping and the
 * limits of no time or no smoothing.
 */
#include "foundation/utility/smooth_float.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/time.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::DeltaTimeMode;
using Corvo::Common::Utility::SmoothFloat;
using veyran::testing::RuntimeTest;

class SmoothFloatTest : public RuntimeTest {};

TEST_F(SmoothFloatTest, OneStepIsTheCriticallyDampedApproximation) {
    StepFrames(1);  // a real frame of 0.02 s
    SmoothFloat value(0, 10, 1, false);
    value.Update();
    // With smoothing time 1 the rate is 2, so a 0.02 s step gives 0.04 and a decay of about
    // 0.960815. The new value is 10 - 10.4 * 0.960815 = 0.0075, and the velocity is 0.8 * 0.960815
    // = 0.76865.
    EXPECT_NEAR(value, 0.0075236f, 1e-5);
    EXPECT_NEAR(value.velocity(), 0.768652f, 1e-5);
}

TEST_F(SmoothFloatTest, ApproachesWithoutOvershootAndSettles) {
    StepFrames(1);
    SmoothFloat value(0, 10, 0.3f, false);
    float previous = value;
    for (int frame = 0; frame < 200; ++frame) {
        value.Update();
        // Together with the bound below this rules out swinging back as well as passing the
        // target, frame by frame and not just at the end.
        EXPECT_GE(value.current(), previous);
        EXPECT_LE(value.current(), 10);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 1e-3);
}

TEST_F(SmoothFloatTest, AnglesTurnTheShorterWayThroughTheWrap) {
    StepFrames(1);
    // An angle's target is moved to the nearest equal angle: 10 becomes 370 as seen from 350, and
    // 350 becomes -10 as seen from 10. The value is not wrapped back into 0 to 360.
    SmoothFloat up(350, 10, 0.5f, true);
    SmoothFloat down(10, 350, 0.5f, true);
    for (int frame = 0; frame < 300; ++frame) {
        up.Update();
        down.Update();
    }
    EXPECT_NEAR(up, 370, 1e-2);  // through 360, never back through 180
    EXPECT_NEAR(down, -10, 1e-2);
}

TEST_F(SmoothFloatTest, MaxSpeedCapsTheDistanceTheStepSees) {
    StepFrames(1);
    // The distance of 1000 is cut to max speed 1 times smoothing time 1, so this step equals the
    // one toward a target only 1 away.
    SmoothFloat far(0, 1000, 1, 1, false);
    SmoothFloat near(0, 1, 1, false);  // a target at max speed times the smoothing time
    far.Update();
    near.Update();
    EXPECT_FLOAT_EQ(far, near);
}

struct ModeCase {
    const char* name;
    DeltaTimeMode mode;
    float timeScale;
    float frame;
    float expected;  // after one step from 0 toward 10 with smoothing time 1
};
using veyran::testing::PrintTo;

// Runs one step per clock. The first two cases expect the full 0.02 s step although game time is
// frozen or halved, so neither Normal nor Unscaled follows the time scale.
class SmoothFloatModeTest : public SmoothFloatTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SmoothFloatModeTest, StepsByItsClock) {
    const ModeCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    StepFrames(1, c.frame);
    SmoothFloat value(0, 10, 1, c.mode, false);
    value.Update();
    EXPECT_NEAR(value, c.expected, 1e-5);
}

// 0.0075236 is one 0.02 s step; the Fixed mode takes the fixed step whatever the frame lasts.
INSTANTIATE_TEST_SUITE_P(
    Modes, SmoothFloatModeTest,
    ::testing::Values(ModeCase{"NormalWhileGameTimeIsFrozen", DeltaTimeMode::Normal, 0, 0.02f, 0.0075236f},
                      ModeCase{"UnscaledAtHalfSpeed", DeltaTimeMode::Unscaled, 0.5f, 0.02f, 0.0075236f},
                      ModeCase{"FixedInALongFrame", DeltaTimeMode::Fixed, 1, 0.1f, 0.0075236f},
                      ModeCase{"UnknownModeDoesNothing", static_cast<DeltaTimeMode>(7), 1, 0.02f, 0}),
    veyran::testing::CaseName());

TEST_F(SmoothFloatTest, SnapsAndTargetChanges) {
    StepFrames(1);
    SmoothFloat value(0, 10, 1, false);
    value.Update();
    value.Snap();
    EXPECT_EQ(value.current(), 10);
    EXPECT_EQ(value.target(), 10);
    // Snap must clear the velocity too, or the Update below would carry the value past its target.
    EXPECT_EQ(value.velocity(), 0);
    value.Update();
    EXPECT_EQ(value.current(), 10);

    value.Snap(4);
    EXPECT_EQ(value.current(), 4);
    EXPECT_EQ(value.target(), 4);
    // The target becomes 4 + 6 = 10 and true asks for a step at once. Starting at rest, it covers
    // 0.6 of the 10 unit step: 0.6 * 0.0075236 = 0.0045.
    value.AddToTarget(6, true);
    EXPECT_NEAR(value, 4.0045142f, 1e-5);  // the first step of a 6 unit approach
    value.SetCurrent(0);
    value.SetTarget(10);
    EXPECT_EQ(value.current(), 0);  // no step unless asked for
}

TEST_F(SmoothFloatTest, NoTimeAndNoSmoothingStayFinite) {
    SmoothFloat before(0, 10, 1, false);  // no frame yet: a step of no time
    before.Update();
    EXPECT_EQ(before.current(), 0);
    // A velocity found by dividing by the elapsed time would not be a number here.
    EXPECT_EQ(before.velocity(), 0);

    StepFrames(1);
    SmoothFloat instant(0, 10, 0, false);
    instant.Update();
    // A smoothing time of 0 must not be divided by; the value practically arrives in one step
    // instead.
    EXPECT_TRUE(std::isfinite(instant.current()));
    EXPECT_NEAR(instant, 10, 1e-3);
}

}  // namespace
