/*
 * Strikes the dummy through its hitbox, never through its health directly, and checks what arrives
 * in the health and in the log. The setup finds the dummy and its hitbox as two objects and keeps
 * one component of each; Strike sends a filled DamageInfo into the hitbox. The blows build on each
 * other, so their order matters.
 */
#include "content/sandbox/sandbox_target.h"

#include <gtest/gtest.h>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxTargetTest : public sandbox_test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        StepFrames(1);
        engine::GameObject* dummy = engine::GameObject::Find("Target Dummy");
        engine::GameObject* body = engine::GameObject::Find("Target Dummy Hitbox");
        ASSERT_NE(dummy, nullptr);
        ASSERT_NE(body, nullptr);
        health = dummy->GetComponent<Actor_HealthAndDeath>();
        collider = body->GetComponent<HitboxCollider>();
        // A fatal failure in SetUp keeps googletest from running the test body, which therefore
        // uses both pointers without checking them.
        ASSERT_NE(health, nullptr);
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(body->layer(), engine::LayerMask::NameToLayer("Hitbox"));
        EXPECT_NE(body->GetComponent<engine::BoxCollider>(), nullptr);
    }

    void Strike(float amount, DamageTeam team = DamageTeam::Player1) {
        DamageInfo hit;
        hit.amount = amount;
        hit.damageTeam = team;
        collider->Hit(hit);
    }

    Actor_HealthAndDeath* health = nullptr;
    HitboxCollider* collider = nullptr;
};

TEST_F(SandboxTargetTest, ThePlayersHitsWearTheDummyDownAndItSaysSo) {
    Strike(12);
    EXPECT_FLOAT_EQ(health->currentHealth(), veyran::content::kSandboxTargetHealth - 12);
    // 30 - 12 = 18. The numbers are spelled out here, so this line has to change together with
    // kSandboxTargetHealth.
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Target Dummy took 12.00 damage (18.00 / 30.00 left)"));
    Strike(50, DamageTeam::Enemy);  // its own side cannot hurt it
    EXPECT_FLOAT_EQ(health->currentHealth(), veyran::content::kSandboxTargetHealth - 12);
    // The same 50 that did nothing from the enemy team now exceeds the 18 left, so the team alone
    // makes the difference.
    Strike(50, DamageTeam::Player2);
    EXPECT_TRUE(health->dead());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Target Dummy is defeated"));
    // Sixty frames give a delayed removal time to show itself.
    StepFrames(60);
    EXPECT_NE(engine::GameObject::Find("Target Dummy"), nullptr);  // it stays where it fell
}

}  // namespace
