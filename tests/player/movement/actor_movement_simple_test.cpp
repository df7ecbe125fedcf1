/*
 * Checks a simple walker's gravity, ground contact, jumps, slopes, frozen gravity, death and
 * missing controller by stepping a small physics world. Helpers place a character in the air or
 * settle it on a floor, and tests then add movement requests or gravity freezes and read back
 * position and fall speed. The fall speed is the main evidence: it grows while falling, holds at
 * minus the gravity on walkable ground, and follows the requested vertical speed while gravity is
 * frozen. Requests and freezes belong to the test and must outlive the steps that use them.
 */
#include "player/movement/actor_movement_simple.h"

#include <gtest/gtest.h>

#include <memory>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "platform_mover_world.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace movement_test {
namespace {

using Simple = PlatformCharacter<Actor_MovementSimple>;
using veyran::testing::EventRecorder;

class SimpleMoverTest : public PlatformMoverWorld {
protected:
    // Gravity is set before any frame is stepped, so the whole fall runs under the given value.
    // The extra callback can add behaviours such as a health.
    Simple Walker(const Vector3& centre, float gravity = 20, const Extra& extra = {}) {
        Simple c = MakePlatformCharacter<Actor_MovementSimple>("Walker", centre, extra);
        c.mover->SetGravity(gravity);
        return c;
    }
    // Settles a walker on a floor whose top is at 0.
    Simple Standing(float gravity = 20, const Extra& extra = {}) {
        Floor();
        Simple c = Walker({0, kHalfHeight + 0.1f, 0}, gravity, extra);
        // Enough frames for the 0.1 m drop, which takes about a tenth of a second at 20 m/s^2.
        StepFrames(10);
        return c;
    }
    // The caller must keep the returned pointer in a variable: the group holds only a bare
    // pointer, and dropping the result would destroy the request at once.
    std::unique_ptr<MovementSource> Push(Actor_Movement& mover, const Vector3& velocity) {
        auto source = std::make_unique<MovementSource>(velocity, nullptr, MovementPriorityLevel::UserInput,
                                                       MovementSource::MotionType::Override, "Test");
        mover.movementGroup().AddMovementSource(source.get());
        return source;
    }
};

TEST_F(SimpleMoverTest, FallingAcceleratesAtTheGravityMagnitudeUpToEighty) {
    Simple c = Walker({0, 100, 0}, 20);  // nothing below
    StepSeconds(1.0f);
    EXPECT_NEAR(c.mover->currentFallSpeed(), -20.0f, 0.5f);
    EXPECT_LT(c.position().y, 100 - 9.0f);
    // Five seconds at 20 m/s^2 would reach 100 m/s, so exactly 80 shows the cap at work.
    StepSeconds(4.0f);
    EXPECT_FLOAT_EQ(c.mover->currentFallSpeed(), -80.0f);
    EXPECT_FALSE(c.mover->IsGrounded());
}

TEST_F(SimpleMoverTest, OnFlatGroundItIsPushedDownSteadilyAndWalksWithItsRequest) {
    Simple c = Standing(15);
    EXPECT_TRUE(c.mover->IsGrounded());
    EXPECT_FALSE(c.mover->onSlope());
    // On the ground the speed is held at minus the gravity instead of building up frame by frame.
    EXPECT_FLOAT_EQ(c.mover->currentFallSpeed(), -15.0f);
    const float y = c.position().y;
    auto walk = Push(*c.mover, {0, 3, 2});  // the vertical part does not count while gravity acts
    StepSeconds(1.0f);
    EXPECT_NEAR(c.position().z, 2.0f, 0.1f);
    EXPECT_NEAR(c.position().y, y, 0.05f);
}

TEST_F(SimpleMoverTest, WithinATenthOfASecondOfAJumpTheGroundDoesNotHoldIt) {
    Simple c = Standing(20);
    EventRecorder<> jumps(c.mover->jumpEvent());
    ASSERT_TRUE(c.mover->TryJump(6));
    EXPECT_EQ(jumps.count(), 1u);
    StepFrames(1);
    // One frame of gravity taken from 6. Had the ground still held it, this would read -20.
    EXPECT_NEAR(c.mover->currentFallSpeed(), 6 - 20 * kFrame, 1e-4f);  // still rising, not pushed down
    StepSeconds(0.3f);
    // A 6 m/s jump under 20 m/s^2 peaks at 36 / 40 = 0.9 m after 0.3 s, so the walker is near the
    // top here and comes down well within the next 1.5 s.
    EXPECT_GT(c.position().y, kHalfHeight + 0.5f);
    EXPECT_FALSE(c.mover->TryJump(6));  // in the air
    StepSeconds(1.5f);
    EXPECT_TRUE(c.mover->IsGrounded());
    EXPECT_FLOAT_EQ(c.mover->currentFallSpeed(), -20.0f);
    EXPECT_TRUE(c.mover->TryJump(6));  // and again once landed
    EXPECT_EQ(jumps.count(), 2u);
}

struct SlopeCase {
    const char* name;
    float degrees;
    // Whether the mover should treat this tilt as a slope it cannot stand on.
    bool onSlope;
};
using veyran::testing::PrintTo;

class SimpleMoverSlopeTest : public SimpleMoverTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SimpleMoverSlopeTest, SteeperThanFortyFiveDegreesByTheRecordedNormalIsASlope) {
    const SlopeCase& slope = GetParam();
    Box("Slope", {0, 0, 0}, {20, 1, 20}, {slope.degrees, 0, 0});
    Simple c = Walker({0, 3, 0}, 20);
    StepSeconds(0.5f);
    EXPECT_EQ(c.mover->onSlope(), slope.onSlope);
    // The two speeds tell the outcomes apart after half a second: free fall gives about 20 * 0.5 =
    // 10 m/s down, while held ground gives exactly 20.
    if (slope.onSlope) {
        // Never held by the ground: it has fallen freely under gravity all along.
        EXPECT_NEAR(c.mover->currentFallSpeed(), -20.0f * 0.5f, 0.5f);
        EXPECT_GT(c.events->hitNormal().y, 0.0f);
    } else {
        EXPECT_FLOAT_EQ(c.mover->currentFallSpeed(), -20.0f);
    }
}

// The name generator has to return a std::string, so the case's character pointer is converted.
INSTANTIATE_TEST_SUITE_P(Slopes, SimpleMoverSlopeTest,
                         ::testing::Values(SlopeCase{"Gentle30", 30, false}, SlopeCase{"Steep60", 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleMoverTest, FrozenGravityTakesTheRequestedVerticalSpeedAndDeathStopsTheSteps) {
    Actor_HealthAndDeath* health = nullptr;
    Simple c = Walker({0, 50, 0}, 20, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
        list.push_back(health = o.AddComponent<Actor_HealthAndDeath>());
    });
    StepFrames(1);
    GravityFreeze freeze("Test");
    c.mover->gravityFreezeGroup().AddGravityFreeze(&freeze);
    // With gravity frozen the vertical 2 m/s of the request counts, unlike on the ground, where
    // the upward part of a walk is ignored.
    auto lift = Push(*c.mover, {1, 2, 0});
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(c.mover->currentGravity(), 0.0f);
    EXPECT_FLOAT_EQ(c.mover->currentFallSpeed(), 2.0f);
    // A jump is refused while gravity is frozen.
    EXPECT_FALSE(c.mover->TryJump(5));
    EXPECT_NEAR(c.position().x, 1.0f, 0.05f);

    veyran::testing::Kill(*health);
    const Vector3 before = c.position();
    StepSeconds(0.5f);
    EXPECT_NEAR(c.position().x, before.x, 1e-4f);  // no lateral step while dead
    EXPECT_GT(c.position().y, before.y);           // the vertical part still moves it
    EXPECT_TRUE(c.controller->enabled());          // not destroyed on death: stays solid

    // Solidity depends on this setting and not on death alone: turning it on for an already dead
    // walker disables the controller on the next frame, and reviving brings it back.
    health->SetDestroyOnDie(true, 100);
    StepFrames(1);
    EXPECT_FALSE(c.controller->enabled());
    health->Revive();
    StepFrames(1);
    EXPECT_TRUE(c.controller->enabled());
    freeze.Destroy();
    StepFrames(1);
    // The configured gravity survives the freeze and returns once the freeze is destroyed.
    EXPECT_FLOAT_EQ(c.mover->currentGravity(), 20.0f);
}

TEST_F(SimpleMoverTest, WithoutAControllerItReportsOnceAndStaysPut) {
    Simple c = MakePlatformCharacter<Actor_MovementSimple>("Lost", {0, 10, 0}, {}, false);
    auto walk = Push(*c.mover, {1, 0, 0});
    StepFrames(20);
    // Exact equality holds because neither gravity nor the walk request may move it without a
    // controller.
    EXPECT_EQ(c.position(), Vector3(0, 10, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(c.mover->IsGrounded());
}

TEST_F(SimpleMoverTest, ANegativeGravityIsReportedAndTakenAsItsMagnitude) {
    Simple c = Walker({0, 100, 0}, -12);
    StepFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The sign is dropped, so -12 acts as 12 and the walker still falls instead of rising.
    EXPECT_FLOAT_EQ(c.mover->currentGravity(), 12.0f);
    EXPECT_LT(c.mover->currentFallSpeed(), 0.0f);
}

}  // namespace
}  // namespace movement_test
