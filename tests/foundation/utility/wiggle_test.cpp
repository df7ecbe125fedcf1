/*
 * Checks noise that is zero at whole numbers, and a wiggle that uses it to move and turn an object
 * around its start pose. Each GradientNoise1D draws from the engine's shared generator when
 * constructed, so seed and construction order decide its shape. The wiggle tests step frames and
 * compare with the pose Make gave the leaf.
 */
#include "foundation/utility/wiggle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::GradientNoise1D;
using Corvo::Common::Utility::Wiggle;
using engine::Vector3;
using veyran::testing::RuntimeTest;

class WiggleTest : public RuntimeTest {
protected:
    Wiggle* Make() {
        leaf = engine::GameObject::Create("Leaf");
        leaf->transform().SetLocalPosition({1, 2, 3});
        leaf->transform().SetLocalEulerAngles({0, 30, 0});
        auto* wiggle = leaf->AddComponent<Wiggle>();
        wiggle->SetWiggler(leaf);
        return wiggle;
    }
    engine::GameObject* leaf = nullptr;
};

TEST_F(WiggleTest, NoiseIsZeroOnTheLatticeAndStaysWithinHalfAUnit) {
    GradientNoise1D noise;
    // The step of 0.37 lands mostly between lattice points, where the noise can differ from zero,
    // and the range covers negative inputs too.
    for (float x = -300; x < 300; x += 0.37f) {
        float value = noise.Noise(x);
        EXPECT_LE(std::abs(value), 0.5f) << x;
    }
    EXPECT_EQ(noise.Noise(5), 0);
    EXPECT_EQ(noise.Noise(-10000), 0);

    engine::Random::Seed(3);
    GradientNoise1D first;
    GradientNoise1D second;  // drawn after the first: a different wiggle
    engine::Random::Seed(3);
    GradientNoise1D again;
    EXPECT_NE(first.Noise(0.5f), second.Noise(0.5f));
    EXPECT_EQ(first.Noise(0.5f), again.Noise(0.5f));
}

TEST_F(WiggleTest, ZeroAmplitudesHoldTheStartPoseExactly) {
    Make()->SetPositionWiggle({3, 3, 3}, {0, 0, 0});
    engine::Quaternion start = leaf->transform().localRotation();
    StepFrames(30);
    EXPECT_EQ(leaf->transform().localPosition(), Vector3(1, 2, 3));
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(leaf->transform().localRotation(), start)), 1, 1e-6);
}

TEST_F(WiggleTest, EachAxisMovesOnlyByItsOwnAmplitude) {
    Wiggle* wiggle = Make();
    // An amplitude of 2 times noise of at most 0.5 keeps y between 1 and 3.
    wiggle->SetPositionWiggle({0, 1.3f, 0}, {0, 2, 0});
    bool moved = false;
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        Vector3 position = leaf->transform().localPosition();
        EXPECT_EQ(position.x, 1);
        EXPECT_EQ(position.z, 3);
        EXPECT_LE(std::abs(position.y - 2), 1);  // half the amplitude at most
        moved |= position.y != 2;
    }
    EXPECT_TRUE(moved);
}

TEST_F(WiggleTest, RotationTurnsAboutItsOwnAxesAndGameTimeFreezeHoldsIt) {
    Wiggle* wiggle = Make();
    wiggle->SetRotationWiggle({0, 0, 0.7f}, {0, 0, 40});
    StepFrames(20);
    Vector3 change = wiggle->rotationChange();
    EXPECT_EQ(change.x, 0);
    EXPECT_NE(change.z, 0);
    // The change multiplies the start rotation from the right, so it turns about the leaf's own
    // axes, not the world's.
    engine::Quaternion expected = engine::math::Euler(0, 30, 0) * engine::math::Euler(change);
    EXPECT_NEAR(std::abs(glm::dot(leaf->transform().localRotation(), expected)), 1, 1e-5);

    engine::Time::SetTimeScale(0);
    engine::Quaternion held = leaf->transform().localRotation();
    StepFrames(10);
    EXPECT_EQ(leaf->transform().localRotation(), held);
}

}  // namespace
