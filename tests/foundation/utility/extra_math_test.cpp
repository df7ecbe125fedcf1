/*
 * Checks remapping, modulus, distances, signed angles, rotation, quaternion damping and shuffling
 * against values worked out by hand. The remap and modulus checks run once per table row: a TEST_P
 * body reads its row through GetParam, and the instantiation below it supplies the rows. The
 * shuffle checks share the global engine::Random generator, so each one seeds it, shuffles, and
 * then takes the next value as a fingerprint of how many draws were made. Another draw between the
 * seeding and that last value would change the fingerprint and fail the check.
 */
#include "foundation/utility/extra_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "foundation/utility/map.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::ExtraMath;
using Corvo::Common::Utility::Map;
using engine::Quaternion;
using engine::Vector3;

struct MapCase {
    float x, inMin, inMax, outMin, outMax, expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the row in a failure
// message, so it has to stay in the namespace of MapCase.
void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.x << " from " << c.inMin << ".." << c.inMax << " to " << c.outMin << ".." << c.outMax << " is "
        << c.expected;
}

class RemapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(RemapTest, BothRemapsExtrapolateWithoutClamping) {
    const MapCase& c = GetParam();
    // The row 2 in 0..10 onto 100..0 gives 100 + 0.2 * (0 - 100) = 80, so a falling output range
    // works. 15 lies past the end of 0..10 and gives 150 rather than stopping at 100.
    EXPECT_FLOAT_EQ(ExtraMath::Map(c.x, c.inMin, c.inMax, c.outMin, c.outMax), c.expected);
    EXPECT_FLOAT_EQ(Map::map(c.x, c.inMin, c.inMax, c.outMin, c.outMax), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemapTest,
                         ::testing::Values(MapCase{5, 0, 10, 0, 100, 50}, MapCase{15, 0, 10, 0, 100, 150},
                                           MapCase{2, 0, 10, 100, 0, 80}, MapCase{-5, 0, 10, 0, 100, -50}));

struct ModulusCase {
    int32_t a, b, expected;
};

void PrintTo(const ModulusCase& c, std::ostream* os) {
    *os << c.a << " mod " << c.b << " is " << c.expected;
}

class ModulusTest : public ::testing::TestWithParam<ModulusCase> {};

TEST_P(ModulusTest, ResultTakesTheSignOfTheDivisor) {
    const ModulusCase& c = GetParam();
    // The C++ remainder takes the sign of the dividend, so it needs a correction when the signs
    // differ: -1 % 4 is -1, and adding 4 gives 3; 5 % -3 is 2, and adding -3 gives -1.
    EXPECT_EQ(ExtraMath::Modulus(c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModulusTest,
                         ::testing::Values(ModulusCase{-1, 4, 3}, ModulusCase{9, 4, 1}, ModulusCase{-8, 4, 0},
                                           ModulusCase{7, -1, 0}, ModulusCase{5, -3, -1},
                                           // The extremes overflow a 32-bit remainder-plus-divisor.
                                           ModulusCase{INT_MIN, -1, 0}, ModulusCase{-1, INT_MIN, -1},
                                           ModulusCase{INT_MIN + 1, INT_MIN, INT_MIN + 1},
                                           ModulusCase{-1, INT_MAX, INT_MAX - 1}));

TEST(ModulusZero, ADivisorOfZeroLogsAndGivesZero) {
    engine::LogCapture log;
    // An integer remainder by zero is undefined in C++, so a zero divisor has to be caught before
    // the division.
    EXPECT_EQ(ExtraMath::Modulus(7, 0), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ExtraMath.Modulus: the divisor is 0"));
}

TEST(ManhattanTest, GroundPlaneDistanceIgnoresHeight) {
    // The same two points serve both distances: x and z differ by 3 and 4, which gives 7, and the
    // height difference of 7 raises the full distance to 14.
    EXPECT_FLOAT_EQ(ExtraMath::Manhattan2DFrom3D({0, 5, 0}, {3, -2, 4}), 7);
    EXPECT_FLOAT_EQ(ExtraMath::Manhattan3D({0, 5, 0}, {3, -2, 4}), 14);
    EXPECT_FLOAT_EQ(ExtraMath::Manhattan2D({1, 1}, {-2, 3}), 5);
}

TEST(AngleSignedTest, PositiveWhenTheCrossProductPointsAlongUp) {
    const Vector3 up(0, 1, 0);
    // Equal vectors of a length other than 1 are a rounding trap: a cosine slightly above 1 would
    // turn an arc cosine into NaN, which fails this comparison.
    EXPECT_FLOAT_EQ(ExtraMath::AngleSigned({1, 2, 3}, {1, 2, 3}, up), 0);
    // The cross product of +x and +z is (0, -1, 0), which points against up, so the angle is
    // negative; swapping the arguments flips the sign.
    EXPECT_NEAR(ExtraMath::AngleSigned({1, 0, 0}, {0, 0, 1}, up), -90, 1e-4);
    EXPECT_NEAR(ExtraMath::AngleSigned({0, 0, 1}, {1, 0, 0}, up), 90, 1e-4);
    // Opposite vectors have a zero cross product, which gives no side to take a sign from; the
    // expected result is plus 180.
    EXPECT_NEAR(ExtraMath::AngleSigned({0, 0, 1}, {0, 0, -1}, up), 180, 1e-4);
}

TEST(RotatePointTest, AQuarterTurnAboutUpTakesForwardToRight) {
    const Vector3 turned = ExtraMath::RotatePointAroundAxis({0, 0, 2}, 90, {0, 1, 0});
    EXPECT_NEAR(turned.x, 2, 1e-5);
    EXPECT_NEAR(turned.y, 0, 1e-5);
    EXPECT_NEAR(turned.z, 0, 1e-5);
}

// Measures the yaw by turning the forward vector, so q and -q give the same answer although their
// components differ.
float YawOfRotation(const Quaternion& q) {
    return engine::math::YawOf(q * engine::math::Forward());
}

TEST(QuaternionSmoothDampTest, OppositeSignedTargetIsApproachedAlongTheShorterArc) {
    // -q is the same 90 degree yaw as q; damping toward its raw components would swing the other way.
    const Quaternion rot = engine::math::YawRotation(0);
    const Quaternion target = -engine::math::YawRotation(90);
    // SmoothDamp reads and rewrites this between calls, so one variable has to live through the
    // whole loop; all zeros means starting at rest.
    Quaternion deriv(0, 0, 0, 0);
    Quaternion current = rot;
    float previousYaw = 0;
    // Thirty steps of 0.02 cover 0.6 seconds, twice the smoothing time of 0.3, which is enough to
    // pass the halfway mark checked below.
    for (int step = 0; step < 30; ++step) {
        current = ExtraMath::SmoothDamp(current, target, deriv, 0.3f, 1000.0f, 0.02f);
        const float yaw = YawOfRotation(current);
        // The yaw may neither fall back nor pass 90, within a small tolerance. ASSERT ends the
        // test at the first bad step, so the message names where the path went wrong.
        ASSERT_GE(yaw, previousYaw - 1e-3f) << "step " << step;
        ASSERT_LE(yaw, 90.0f + 1e-3f) << "step " << step;
        previousYaw = yaw;
    }
    EXPECT_GT(previousYaw, 45.0f);
    // Damping the four components separately shortens the quaternion, so a length of 1 shows that
    // the result was normalised again.
    EXPECT_NEAR(glm::length(glm::vec4(current.x, current.y, current.z, current.w)), 1.0f, 1e-5);
}

TEST(QuaternionSmoothDampTest, DerivativeIsTheChangeOverTheStep) {
    const Quaternion rot = engine::math::YawRotation(10);
    Quaternion deriv(0, 0, 0, 0);
    const Quaternion result =
        ExtraMath::SmoothDamp(rot, engine::math::YawRotation(60), deriv, 0.2f, 1000.0f, 0.05f);
    // The derivative has to match the returned rotation, so it is compared with the actual
    // component change divided by the 0.05 second step.
    EXPECT_NEAR(deriv.y, (result.y - rot.y) / 0.05f, 1e-3);
    EXPECT_NEAR(deriv.w, (result.w - rot.w) / 0.05f, 1e-3);
}

class ShuffleTest : public veyran::testing::RuntimeTest {};

// The draws a list makes show up as where the generator stands afterwards.
float NextValueAfterDraws(uint32_t seed, int draws, int bound) {
    // Reseeding replays the same sequence, so equal next values mean that the same number of draws
    // went before.
    engine::Random::Seed(seed);
    for (int i = 0; i < draws; ++i) engine::Random::Range(0, bound);
    return engine::Random::Value();
}

TEST_F(ShuffleTest, OneElementListDrawsSixTimesAndStaysAsItIs) {
    std::vector<std::string> list{"only"};
    engine::Random::Seed(11);
    ExtraMath::Shuffle(list);
    const float after = engine::Random::Value();
    EXPECT_EQ(list, std::vector<std::string>{"only"});
    // The list has one element, so the replay draws six times from 0 up to a bound of 1. Exact
    // float equality is right here because both values come from the same generator state.
    EXPECT_EQ(after, NextValueAfterDraws(11, 6, 1));
}

TEST_F(ShuffleTest, EmptyListDrawsNothing) {
    std::vector<int> list;
    engine::Random::Seed(5);
    ExtraMath::Shuffle(list);
    const float after = engine::Random::Value();
    EXPECT_EQ(after, NextValueAfterDraws(5, 0, 1));
}

TEST_F(ShuffleTest, KeepsEveryElementAndMakesSixDrawsPerElement) {
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    engine::Random::Seed(3);
    ExtraMath::Shuffle(list);
    const float after = engine::Random::Value();
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The fixed seed makes this repeatable; an unlucky order that equals the sorted one cannot
    // turn up from run to run.
    EXPECT_NE(list, sorted);
    // Eight elements at six draws each make 48 draws.
    EXPECT_EQ(after, NextValueAfterDraws(3, 48, 8));
}

}  // namespace
