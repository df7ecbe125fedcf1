/*
 * Checks the ranges, end points and repeatability of the global generator behind Random, and that
 * a RandomStream runs apart from it. The global generator is shared state, so tests that depend on
 * its values seed it first. Two known seeds reach the extreme draws, which thousands of ordinary
 * draws would probably miss.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::Random;

// Seeds whose first draw has all 24 value bits set, and none of them (found by search once; the
// generator's output is fixed by its algorithm).
constexpr uint32_t kSeedFirstDrawMax = 14784396;
// These seeds fix just the first draw, so the checks seed again right before each read.
constexpr uint32_t kSeedFirstDrawMin = 68341133;

// Mixes the three kinds of draw, so a difference in any of them changes the list. It seeds by
// itself, which makes the order in which two calls are evaluated irrelevant.
std::vector<float> Draws(uint32_t seed) {
    Random::Seed(seed);
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
        values.push_back(Random::Value());
        values.push_back(static_cast<float>(Random::Range(0, 1000)));
        values.push_back(Random::Range(-5.0f, 5.0f));
    }
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(RandomTest, ValueStaysInTheUnitIntervalAndReachesBothEnds) {
    Random::Seed(7);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    Random::Seed(kSeedFirstDrawMax);
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::Seed(kSeedFirstDrawMin);
    EXPECT_EQ(Random::Value(), 0.0f);
}

TEST(RandomTest, RealRangeIncludesBothEnds) {
    Random::Seed(kSeedFirstDrawMax);
    // The end must come back exactly, without a rounding error from scaling the draw.
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.3f);
    Random::Seed(kSeedFirstDrawMin);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.1f);
    Random::Seed(3);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Range(-2.5f, 7.25f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 7.25f);
    }
}

TEST(RandomTest, IntegerRangeExcludesItsMaximum) {
    Random::Seed(11);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(-2, 2));
    // Equality with the whole set shows both that 2 is never drawn and that -2 is.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
}

TEST(RandomTest, EmptyIntegerRangeGivesItsMinimum) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A maximum below the minimum is treated like an empty range.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, AStreamOfItsOwnRepeatsItsSeedAndLeavesTheGlobalSequenceAlone) {
    Random::Seed(9);
    const float globalFirst = Random::Value();
    engine::RandomStream stream(4), twin(4);
    // Rewinds the global sequence. If the streams drew from it, the read after the loop would no
    // longer give its first value.
    Random::Seed(9);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(stream.Range(0, 1000), twin.Range(0, 1000));
        EXPECT_EQ(stream.Value(), twin.Value());
    }
    EXPECT_EQ(Random::Value(), globalFirst);
    stream.Seed(4);  // started over
    twin.Seed(4);
    EXPECT_EQ(stream.Range(2.0f, 3.0f), twin.Range(2.0f, 3.0f));
}

}  // namespace

// Points stay within radius 1 and cover the disc and the ball evenly: each quadrant (octant) and the
// inner half of the radius get their share.
TEST(RandomTest, PointsInsideTheUnitCircleAndSphereStayInsideAndSpreadEvenly) {
    engine::Random::Seed(3);
    constexpr int kDraws = 8000;
    int circleInner = 0, circleQuadrant = 0, sphereInner = 0, sphereOctant = 0;
    for (int i = 0; i < kDraws; ++i) {
        const engine::Vector2 p = engine::Random::InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        if (glm::length(p) < 0.5f) ++circleInner;
        if (p.x > 0 && p.y > 0) ++circleQuadrant;
        const engine::Vector3 q = engine::Random::InsideUnitSphere();
        ASSERT_LE(glm::length(q), 1.0f + 1e-6f);
        if (glm::length(q) < 0.5f) ++sphereInner;
        if (q.x > 0 && q.y > 0 && q.z > 0) ++sphereOctant;
    }
    // Half the radius holds 0.5 squared of the disc and 0.5 cubed of the ball. Drawing the radius
    // evenly would put about half the points there. The tolerances are about four standard
    // deviations for 8000 draws.
    EXPECT_NEAR(circleInner / float(kDraws), 0.25f, 0.02f);  // area within half the radius
    EXPECT_NEAR(circleQuadrant / float(kDraws), 0.25f, 0.02f);
    EXPECT_NEAR(sphereInner / float(kDraws), 0.125f, 0.015f);
    EXPECT_NEAR(sphereOctant / float(kDraws), 0.125f, 0.015f);
}
