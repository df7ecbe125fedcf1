#include "player/movement/actor_movement_hover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "engine/core/log.h"
#include "platform_mover_world.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "support/gameplay_states.h"

namespace movement_test {
namespace {

using Hover = PlatformCharacter<Actor_MovementHover>;
using Simple = PlatformCharacter<Actor_MovementSimple>;

class HoverMoverTest : public PlatformMoverWorld {
protected:
    // A flyer with its enemy behaviour (for the chased player's height) and a health.
    Hover Flyer(const Vector3& centre, float floatHeight, float bob = 0) {
        Hover c = MakePlatformCharacter<Actor_MovementHover>(
            "Flyer", centre, [this](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                list.push_back(enemy = o.AddComponent<Actor_Enemy>());
                list.push_back(health = o.AddComponent<Actor_HealthAndDeath>());
            });
        c.mover->SetHoverHeight(floatHeight);
        c.mover->SetHeightWiggle(bob, 1);
        return c;
    }

    Actor_Enemy* enemy = nullptr;
    Actor_HealthAndDeath* health = nullptr;
};

TEST_F(HoverMoverTest, ItSettlesItsFloatHeightAboveTheGround) {
    Floor(2);
    Hover c = Flyer({0, 3, 0}, 4);
    StepSeconds(3);
    // Within the controller's shortest move of the goal: at gain 4 the last steps are too short to make.
    EXPECT_NEAR(c.position().y, 2 + 4, 0.02f);
    EXPECT_NEAR(c.mover->baseHeight(), 2, 1e-4f);
    c.mover->SetHoverHeight(1.5f);  // a low height, still clear of the floor
    StepSeconds(3);
    EXPECT_NEAR(c.position().y, 2 + 1.5f, 0.02f);
}

TEST_F(HoverMoverTest, ChasingAPlayerOnARooftopItHoversAboveTheRoofAndKeepsHisLastGroundedHeight) {
    Floor(0);
    Box("Roof", {30, 4.5f, 0}, {4, 1, 4});  // top at 5, away from the flyer's ray
    Simple player = MakePlatformCharacter<Actor_MovementSimple>("Player", {30, 5 + kHalfHeight + 0.1f, 0});
    player.mover->SetGravity(20);
    Hover c = Flyer({0, 3, 0}, 3);
    StepFrames(5);
    enemy->GainAggro(player.actor);
    StepSeconds(3);
    const float roofHeight = player.position().y;  // where a grounded player stands
    ASSERT_TRUE(player.mover->IsGrounded());
    EXPECT_NEAR(c.position().y, roofHeight + 3, 0.02f);

    player.mover->Jump(8);  // in the air, the last grounded height holds
    StepSeconds(0.3f);
    ASSERT_FALSE(player.mover->IsGrounded());
    EXPECT_GT(player.position().y, roofHeight + 1);
    EXPECT_NEAR(c.mover->baseHeight(), roofHeight, 1e-4f);

    enemy->LoseAggro();
    StepSeconds(3);
    EXPECT_NEAR(c.position().y, 3, 0.02f);  // back over its own ground
}

TEST_F(HoverMoverTest, TheBobNeverExceedsTwoMetresEitherWay) {
    Floor(0);
    Hover c = Flyer({0, 5, 0}, 5, 5);
    float low = 100, high = -100;
    for (int frame = 0; frame < 600; ++frame) {
        StepFrames(1);
        if (frame < 100) continue;
        low = std::min(low, c.position().y - 5);
        high = std::max(high, c.position().y - 5);
    }
    EXPECT_GE(low, -2.01f);
    EXPECT_LE(high, 2.01f);
    EXPECT_GT(high, 1.8f);  // it does bob, up to the clamp
    EXPECT_LT(low, -1.8f);
}

TEST_F(HoverMoverTest, OverNoGroundWithoutATargetItHoldsItsLastBaseHeight) {
    Box("Ledge", {0, -0.5f, 0}, {4, 1, 4});
    Hover c = Flyer({0, 2, 0}, 2);
    StepSeconds(2);
    ASSERT_NEAR(c.position().y, 2, 0.02f);
    auto drift = std::make_unique<MovementSource>(Vector3{5, 0, 0}, nullptr, MovementPriorityLevel::UserInput,
                                                  MovementSource::MotionType::Override, "Test");
    c.mover->movementGroup().AddMovementSource(drift.get());
    StepSeconds(2);  // far past the ledge's edge
    EXPECT_GT(c.position().x, 8);
    EXPECT_NEAR(c.position().y, 2, 0.02f);
    EXPECT_TRUE(std::isfinite(c.mover->currentFallSpeed()));
}

TEST_F(HoverMoverTest, FrozenGravityUsesTheOverriddenFallSpeedAndDeathStopsIt) {
    Floor(0);
    Hover c = Flyer({0, 4, 0}, 4);
    StepSeconds(1);
    GravityFreeze freeze("Grab");
    c.mover->gravityFreezeGroup().AddGravityFreeze(&freeze);
    c.mover->OverrideFallSpeed(-1);
    float y = c.position().y;
    StepSeconds(1);
    EXPECT_NEAR(c.position().y, y - 1, 0.02f);
    freeze.Destroy();
    veyran::testing::Kill(*health);
    y = c.position().y;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(c.position().y, y);  // no rising back while dead
    EXPECT_FALSE(c.controller->enabled());
}

TEST_F(HoverMoverTest, TeleportPlacesItHalfwayAndMakesItSolidAtTheEndIgnoringASecondOne) {
    Floor(0);
    Hover c = Flyer({0, 3, 0}, 3);
    StepSeconds(1);
    c.mover->Teleport({10, 3, 0}, 1.5f);
    EXPECT_TRUE(c.mover->teleporting());
    EXPECT_FALSE(c.controller->enabled());
    c.mover->Teleport({-10, 3, 0}, 1.5f);  // ignored
    StepSeconds(0.7f);
    EXPECT_NEAR(c.position().x, 0, 1e-4f);
    StepSeconds(0.1f);
    EXPECT_NEAR(c.position().x, 10, 1e-4f);
    EXPECT_FALSE(c.controller->enabled());  // still bodiless, through the fixed steps
    StepSeconds(0.6f);
    EXPECT_FALSE(c.controller->enabled());
    StepSeconds(0.14f);
    EXPECT_TRUE(c.controller->enabled());
    StepFrames(1);
    EXPECT_FALSE(c.mover->teleporting());
    c.mover->Teleport({-10, 3, 0}, 0);  // a second blink, now that the first is over
    StepFrames(4);
    EXPECT_NEAR(c.position().x, -10, 1e-4f);
    EXPECT_FALSE(c.mover->teleporting());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace movement_test
