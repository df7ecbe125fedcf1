/*
 * Fixes the conventions of the engine's math helpers: angles in degrees, forward along +Z, right
 * along +X, and the signs of pitch, yaw and roll. Most suites are tables of cases with a PrintTo
 * that makes a failing case readable. The SmoothDamp tests instead simulate many steps, passing
 * the velocity from one call to the next, and check the path as well as the end. Rotations are
 * compared through helpers that allow for rounding and for the two signs of a quaternion.
 */
#include "engine/core/math.h"
#include "engine/core/move_towards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "support/printers.h"

namespace {

namespace math = engine::math;
using engine::Quaternion;
using engine::Vector3;
using veyran::testing::PrintTo;

// Compares each component with an absolute tolerance, so large vectors need a wider one than the
// default.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // fabs folds q and -q together. Near 1 the cosine is flat, so a tolerance of 1e-4 still
    // accepts rotations about 1.6 degrees apart.
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-4f);
}

struct AxisCase {
    std::string name;
    Vector3 euler;  // pitch, yaw, roll
    Vector3 axis;
    Vector3 expected;
};

class RotationConventionTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(RotationConventionTest, EulerTurnsTheAxisAsTheConventionSays) {
    const AxisCase& c = GetParam();
    ExpectNear(math::Euler(c.euler) * c.axis, c.expected);
}

// The last case fixes the order. Pitching forward by 45 first gives (0, -0.707, 0.707), and the
// yaw of 90 then carries +Z to +X, giving (0.707, -0.707, 0). With the yaw first, forward would
// lie on the pitch axis and stay at (1, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Conventions, RotationConventionTest,
    ::testing::Values(
        AxisCase{"Yaw0FacesPlusZ", {0, 0, 0}, math::Forward(), {0, 0, 1}},
        AxisCase{"Yaw90FacesPlusX", {0, 90, 0}, math::Forward(), {1, 0, 0}},
        AxisCase{"YawMinus90FacesMinusX", {0, -90, 0}, math::Forward(), {-1, 0, 0}},
        AxisCase{"Yaw180FacesMinusZ", {0, 180, 0}, math::Forward(), {0, 0, -1}},
        AxisCase{"PositivePitchLooksDown", {30, 0, 0}, math::Forward(), {0, -0.5f, 0.8660254f}},
        AxisCase{"PositiveRollTurnsRightTowardUp", {0, 0, 90}, math::Right(), {0, 1, 0}},
        AxisCase{"PitchAppliesBeforeYaw", {45, 90, 0}, math::Forward(), {0.70710678f, -0.70710678f, 0}}),
    veyran::testing::CaseName());

TEST(MathTest, YawRotationMatchesEulerYaw) {
    ExpectSameRotation(math::YawRotation(90), math::Euler(0, 90, 0));
    ExpectNear(math::YawRotation(90) * math::Forward(), {1, 0, 0});
}

struct EulerCase {
    Vector3 input;
    Vector3 expected;  // each angle in [0, 360)
};

void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.input) << " reads back as " << ::testing::PrintToString(c.expected);
}

class EulerRoundTripTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTripTest, EulerAnglesGivesBackTheWrappedAngles) {
    const EulerCase& c = GetParam();
    Vector3 angles = math::EulerAngles(math::Euler(c.input));
    // The comparison does not wrap: an angle that should be 0 but came back as 359.999 would fail,
    // although the rotation is nearly the same.
    ExpectNear(angles, c.expected, 2e-3f);
    ExpectSameRotation(math::Euler(angles), math::Euler(c.input));
}

// Negative angles come back with 360 added, as -30 does as 330. The pitches stay clear of 90 and
// -90, where the angles are no longer unique.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTripTest,
                         ::testing::Values(EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-30, 200, 0}, {330, 200, 0}},
                                           EulerCase{{45, -90, -45}, {45, 270, 315}},
                                           EulerCase{{80, 359, 1}, {80, 359, 1}},
                                           EulerCase{{0, 0, 0}, {0, 0, 0}}));

// At a pitch of 90 or -90 yaw and roll turn about the same line, so many pairs of them give one
// rotation. The returned angles may therefore differ from the input, and only the rebuilt rotation
// is compared.
TEST(MathTest, EulerAnglesAtStraightUpOrDownStillRebuildsTheRotation) {
    for (Vector3 input : {Vector3(90, 30, 20), Vector3(-90, 30, 20), Vector3(90, -120, 75)}) {
        SCOPED_TRACE(::testing::PrintToString(input));
        Vector3 angles = math::EulerAngles(math::Euler(input));
        ExpectSameRotation(math::Euler(angles), math::Euler(input));
    }
}

struct YawCase {
    Vector3 direction;
    float yaw;
};

void PrintTo(const YawCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.direction) << " has yaw " << c.yaw;
}

class YawOfTest : public ::testing::TestWithParam<YawCase> {};

TEST_P(YawOfTest, GivesTheYawOfTheGroundProjection) {
    EXPECT_NEAR(math::YawOf(GetParam().direction), GetParam().yaw, 1e-4f);
}

// Height is ignored, so (1, 5, 1) reads as (1, 1) on the ground, which is 45. Yaw is signed here,
// -90 for -X, unlike the 0 to 360 range of EulerAngles. A direction with no ground part, straight
// up or zero, reads 0.
INSTANTIATE_TEST_SUITE_P(Directions, YawOfTest,
                         ::testing::Values(YawCase{{0, 0, 1}, 0}, YawCase{{1, 0, 0}, 90},
                                           YawCase{{-1, 0, 0}, -90}, YawCase{{0, 0, -1}, 180},
                                           YawCase{{1, 5, 1}, 45}, YawCase{{0, 1, 0}, 0},
                                           YawCase{{0, 0, 0}, 0}));

// Compared through DeltaAngle because rounding may turn a yaw of 180 into -180, which is the same
// heading.
TEST(MathTest, YawOfInvertsYawRotation) {
    for (float yaw : {-170.0f, -45.0f, 0.0f, 30.0f, 135.0f, 180.0f})
        EXPECT_NEAR(math::DeltaAngle(math::YawOf(math::YawRotation(yaw) * math::Forward()), yaw), 0, 1e-3f)
            << yaw;
}

TEST(MathTest, LookRotationFacesTheDirectionWithUpKeptUp) {
    Vector3 direction = glm::normalize(Vector3(1, -1, 2));
    // Scaled by 3 to show that the direction need not have unit length.
    Quaternion look = math::LookRotation(direction * 3.0f);
    ExpectNear(look * math::Forward(), direction);
    EXPECT_GT((look * math::Up()).y, 0);
    // A level right axis means that the look rotation adds no roll.
    EXPECT_NEAR((look * math::Right()).y, 0, 1e-5f);
    // A zero direction has no facing, and gives the identity instead of NaN.
    ExpectSameRotation(math::LookRotation({0, 0, 0}), math::Identity());
}

struct RoundCase {
    float value;
    float expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.value << " rounds to " << c.expected;
}

class RoundHalfToEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfToEvenTest, RoundsHalvesToTheEvenNeighbour) {
    // Exact comparison is fine, as the halves are exact in a float; a result of -0 for -0.5 also
    // equals 0.
    EXPECT_EQ(math::RoundHalfToEven(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfToEvenTest,
                         ::testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.5f, 2},
                                           RoundCase{3.5f, 4}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                                           RoundCase{-2.5f, -2}, RoundCase{2.4f, 2}, RoundCase{2.6f, 3},
                                           RoundCase{-2.6f, -3}));

struct DeltaCase {
    float current;
    float target;
    float expected;
};

void PrintTo(const DeltaCase& c, std::ostream* os) {
    *os << "from " << c.current << " to " << c.target << " is " << c.expected;
}

class DeltaAngleTest : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaAngleTest, GivesTheShortestSignedDifference) {
    EXPECT_NEAR(math::DeltaAngle(GetParam().current, GetParam().target), GetParam().expected, 1e-4f);
}

// From 350 to 10 the plain difference is -340, and a full turn added makes it 20. Exactly half a
// turn reads +180 whichever side it starts from, so the results lie above -180 and up to 180.
INSTANTIATE_TEST_SUITE_P(Angles, DeltaAngleTest,
                         ::testing::Values(DeltaCase{0, 90, 90}, DeltaCase{350, 10, 20},
                                           DeltaCase{10, 350, -20}, DeltaCase{0, 190, -170},
                                           DeltaCase{0, 180, 180}, DeltaCase{720, 0, 0},
                                           DeltaCase{-90, 90, 180}, DeltaCase{45, -45, -90}));

TEST(MathTest, MoveTowardsAVectorStepsStraightAndLandsExactlyOnTheTarget) {
    const Vector3 from(1, 2, 3), to(4, 6, 3);  // 5 m apart
    // The way is (3, 4, 0) with length 5, so a step of 2 covers two fifths of it: (1.2, 1.6, 0).
    const Vector3 step = math::MoveTowards(from, to, 2);
    EXPECT_NEAR(step.x, 1 + 1.2f, 1e-5f);
    EXPECT_NEAR(step.y, 2 + 1.6f, 1e-5f);
    EXPECT_EQ(step.z, 3);
    // 3 m remain, and the extra 0.0001 keeps rounding in the first step from leaving the target
    // just out of reach.
    EXPECT_EQ(math::MoveTowards(step, to, 3.0001f), to) << "within reach: on it, not a rounding short";
    EXPECT_EQ(math::MoveTowards(to, to, 1), to);
    EXPECT_EQ(math::MoveTowards(to, to, 0), to) << "no distance to go and none allowed";
    EXPECT_EQ(math::MoveTowards(from, to, 0), from);
}

// SmoothDamp run for `seconds` at a fixed step `dt`.
struct ApproachCase {
    float from, to, smoothTime, dt, seconds;
};

void PrintTo(const ApproachCase& c, std::ostream* os) {
    *os << "from " << c.from << " to " << c.to << " smoothed over " << c.smoothTime << " s in steps of "
        << c.dt << " s";
}

class SmoothDampApproachTest : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(SmoothDampApproachTest, ReachesTheTargetWithoutOvershoot) {
    const ApproachCase& c = GetParam();
    float value = c.from, velocity = 0;
    // Multiplying by this sign lets the same two checks serve rising and falling approaches.
    const float direction = c.to > c.from ? 1.0f : -1.0f;
    for (float t = 0; t < c.seconds; t += c.dt) {
        float next = math::SmoothDamp(value, c.to, velocity, c.smoothTime,
                                      std::numeric_limits<float>::infinity(), c.dt);
        ASSERT_GE((next - value) * direction, -1e-6f) << "moved away from the goal";
        // Unlike the check above, this one has no slack: a step may land on the goal but not pass
        // it, even by rounding.
        ASSERT_LE((next - c.to) * direction, 0.0f) << "passed the goal at t=" << t;
        value = next;
    }
    EXPECT_NEAR(value, c.to, 1e-3f * std::fabs(c.to - c.from));
}

// In the last case one step lasts ten smoothing times, where a plain integration of a spring would
// shoot past the goal.
INSTANTIATE_TEST_SUITE_P(Approaches, SmoothDampApproachTest,
                         ::testing::Values(ApproachCase{0, 10, 0.3f, 0.02f, 3},
                                           ApproachCase{10, -4, 0.3f, 0.02f, 3},
                                           // A step far longer than the smoothing time.
                                           ApproachCase{0, 10, 0.05f, 0.5f, 2}));

TEST(SmoothDampTest, MaxSpeedLimitsTheApproach) {
    float value = 0, velocity = 0;
    const float dt = 0.02f;
    // 50 steps of 0.02 s make one second, so at a limit of 5 per second the value can cover at
    // most about 5 of the 100 units.
    for (int i = 0; i < 50; ++i) {
        float next = math::SmoothDamp(value, 100, velocity, 0.3f, 5, dt);
        ASSERT_LE((next - value) / dt, 5.0f * 1.001f);
        value = next;
    }
    EXPECT_GT(value, 4.0f);  // moving at about the limit
    EXPECT_LT(value, 5.01f);
}

// With no time passed the value must not move, whatever velocity is carried in, and no division by
// the step may turn it into NaN.
TEST(SmoothDampTest, ZeroDeltaTimeLeavesTheValue) {
    float velocity = 3;
    EXPECT_EQ(math::SmoothDamp(1.0f, 10.0f, velocity, 0.3f, 100, 0), 1.0f);
    Vector3 vectorVelocity{1, 1, 1};
    ExpectNear(math::SmoothDamp(Vector3(1, 2, 3), Vector3(0, 0, 0), vectorVelocity, 0.3f, 100, 0), {1, 2, 3});
}

TEST(SmoothDampTest, VectorFormReachesTheTargetWithoutOvershoot) {
    Vector3 value{0, 0, 0}, velocity{0, 0, 0};
    const Vector3 target{3, -4, 12};
    for (int i = 0; i < 150; ++i) {
        value = math::SmoothDamp(value, target, velocity, 0.3f, 1000, 0.02f);
        // The motion starts at the origin, so the target is also the direction of travel. The
        // product turns negative once the value crosses the plane through the target at right
        // angles to that direction.
        ASSERT_GE(glm::dot(target - value, target), -1e-4f) << "passed the goal at step " << i;
    }
    ExpectNear(value, target, 1e-2f);
}

TEST(SmoothDampTest, AngleFormTakesTheShortWayRound) {
    float angle = 350, velocity = 0;
    for (int i = 0; i < 150; ++i) {
        float next = math::SmoothDampAngle(angle, 10, velocity, 0.2f, 1000, 0.02f);
        ASSERT_GE(next, angle - 1e-4f) << "turned the long way";
        angle = next;
    }
    // The angle is not wrapped: from 350 the short way to 10 is 20 degrees upward, so it settles
    // at 370.
    EXPECT_NEAR(angle, 370, 1e-2f);
    EXPECT_NEAR(math::DeltaAngle(angle, 10), 0, 1e-2f);
}

}  // namespace
