/*
 * Checks the older enemy controls: one that decides when to attack and one that chases, waits,
 * backs off and turns toward the target. Each test builds an enemy with either or both, places a
 * player at a chosen distance, steps time and reads the requested movement, the facing and the
 * attack starts. The two controls meet in two ways: the distance band limits when attacks may
 * begin, and an attack start cuts a chase short.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/attacks/attack.h"
#include "combat/enemies/actor_enemy_attack_control.h"
#include "combat/enemies/actor_enemy_movement_control.h"
#include "enemy_world.h"
#include "engine/scene/prefab.h"
#include "player/movement/actor_movement_old.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "support/event_recorder.h"

namespace enemy_test {
namespace {

using veyran::testing::EventRecorder;

// Enemies with the older attacker and, unless told otherwise, the older mover and its control. The
// older mover has no controller here, so it counts as airborne.
class LegacyControlsTest : public EnemyWorld {
protected:
    void SetUp() override {
        Floor();
        swing = engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(5);
        });
    }

    // The enemy with direct pointers to its older behaviours. A pointer stays null when MakeLegacy
    // was told to leave that behaviour out.
    struct Legacy {
        TestEnemy enemy;
        Actor_MovementOld* mover = nullptr;
        Actor_EnemyMovementControl* movement = nullptr;
        Actor_EnemyAttackControl* attacker = nullptr;
    };

    Legacy MakeLegacy(const Vector3& at, bool withMovementControl = true, bool withAttacker = true) {
        Legacy l;
        // The callback fills l by reference while MakeEnemy is still running, so the pointers are
        // set before l is returned.
        l.enemy = MakeEnemy("Grunt", at, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            if (withMovementControl) {
                list.push_back(l.mover = o.AddComponent<Actor_MovementOld>());
                list.push_back(l.movement = o.AddComponent<Actor_EnemyMovementControl>());
                // The band runs from 2 to 6: nearer than 2 the enemy backs off, farther than 6 it
                // chases.
                l.movement->_targetRange = {2, 6};
                // Both ends of each range are equal, which fixes a chase at 3 s and a wait at 1 s.
                // The step times in the tests below depend on these numbers.
                l.movement->_chaseRange = {3, 3};
                l.movement->_waitToChaseRange = {1, 1};
            }
            if (!withAttacker) return;
            list.push_back(l.attacker = o.AddComponent<Actor_EnemyAttackControl>());
            l.attacker->_attackPrefabs.push_back(swing);
        });
        return l;
    }

    engine::Prefab* swing = nullptr;
};

TEST_F(LegacyControlsTest, WithoutAMovementControlItAttacksWheneverAggroed) {
    Legacy grunt = MakeLegacy({0, 1.1f, 0}, false);
    // The recorder is attached before any time passes, so no attack start can be missed.
    EventRecorder started(grunt.enemy.attack->attackStartEvent());
    StepSeconds(3);
    EXPECT_EQ(started.count(), 0u);  // nobody to fight

    MakePlayer("Lead", {0, 1.1f, 30});  // far, yet within the aggro distance
    StepSeconds(10);
    EXPECT_TRUE(grunt.enemy.enemy->aggroed());
    EXPECT_GE(started.count(), 2u);  // windows come back after each 2..4 s pause
}

TEST_F(LegacyControlsTest, WithAMovementControlItAttacksOnlyWithinTheFarEdgeOfTheBand) {
    Legacy grunt = MakeLegacy({0, 1.1f, 0});
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 30});
    EventRecorder started(grunt.enemy.attack->attackStartEvent());
    // The player stands at 30, far beyond the band's edge at 6, so the enemy is aggroed and yet
    // must not attack.
    StepSeconds(6);
    EXPECT_TRUE(grunt.enemy.enemy->aggroed());
    EXPECT_FALSE(grunt.movement->inRange);
    EXPECT_EQ(started.count(), 0u);

    lead.MoveTo({0, 1.1f, 4});
    StepSeconds(8);
    EXPECT_GE(started.count(), 1u);
}

TEST_F(LegacyControlsTest, ItChasesInBurstsAndStandsStillWhileWaiting) {
    Legacy grunt = MakeLegacy({0, 1.1f, 0});
    MakePlayer("Lead", {0, 1.1f, 30});
    StepFrames(1);
    // The movement source exists once a frame has run. It is asserted because the later checks
    // dereference it.
    ASSERT_NE(grunt.movement->inputMovement(), nullptr);
    // The control adds a single source to the mover, so nothing else contributes to the lateral
    // movement.
    EXPECT_EQ(grunt.mover->lateralMovementGroup().movementSources().size(), 1u);
    EXPECT_TRUE(grunt.movement->chasing());

    // The chase starts at about 0 s and ends at 3 s, and the wait ends at 4 s. The checks fall at
    // about 2 s in the chase, 3.8 s in the wait, and 4.3 s in the next chase.
    StepSeconds(2);  // inside the 3 s chase: toward the target at nearly the run speed
    const Vector3 chase = grunt.movement->inputMovement()->movement();
    EXPECT_GT(chase.z, 3.5f);
    EXPECT_NEAR(chase.x, 0, 1e-4);
    EXPECT_EQ(grunt.mover->movementSpeedType, Actor_MovementOld::MovementSpeedType::Run);
    // The target lies straight along +z, which is yaw 0.
    EXPECT_NEAR(grunt.movement->targetingRotSource()->rotation(), 0, 1e-3);

    StepSeconds(1.8f);  // the chase ended at 3 s: the wait eases the request down
    EXPECT_FALSE(grunt.movement->chasing());
    EXPECT_LT(glm::length(grunt.movement->inputMovement()->movement()), 0.5f);
    EXPECT_EQ(grunt.mover->movementSpeedType, Actor_MovementOld::MovementSpeedType::Idle);

    StepSeconds(0.5f);  // chasing again after the 1 s wait
    EXPECT_TRUE(grunt.movement->chasing());
}

TEST_F(LegacyControlsTest, AnAttackStartEndsTheChaseAndFacesTheTarget) {
    Legacy grunt = MakeLegacy({0, 1.1f, 0});
    MakePlayer("Lead", {10, 1.1f, 10});
    StepSeconds(1);
    ASSERT_TRUE(grunt.movement->chasing());
    // The player is about 14.1 away, outside the band, so the attacker starts nothing itself and
    // this is the only attack.
    ASSERT_TRUE(grunt.enemy.attack->TryAttack(swing));
    StepFrames(1);  // the runner starts what it queued
    EXPECT_FALSE(grunt.movement->chasing());
    // The timer now holds the 1 s wait, less at most the frame that was just stepped.
    EXPECT_NEAR(grunt.movement->chaseTimer(), 1, kFrame + 1e-4);
    // The target is at equal x and z offsets of 10, so facing it means a yaw of 45 degrees.
    EXPECT_NEAR(grunt.movement->targetingRotSource()->rotation(), 45, 1e-2);
    // Staying inside the 1 s wait keeps a new chase from raising the request again.
    StepSeconds(0.9f);
    EXPECT_LT(glm::length(grunt.movement->inputMovement()->movement()), 0.1f);
}

TEST_F(LegacyControlsTest, TooCloseItBacksOffAndOnTopOfTheTargetNothingTurnsNaN) {
    Legacy grunt = MakeLegacy({0, 1.1f, 0}, true, false);  // an attack start would end the chase
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 1});
    StepSeconds(0.5f);
    EXPECT_TRUE(grunt.movement->runningAway());
    // The player is 1 away along +z, inside the near edge of 2, so the enemy asks to move along -z
    // and turns to 180 degrees.
    EXPECT_LT(grunt.movement->inputMovement()->movement().z, -1);
    EXPECT_NEAR(grunt.movement->targetingRotSource()->rotation(), 180, 1e-2);

    // With both at the same place the direction between them has no length, and normalizing it
    // would divide zero by zero.
    lead.MoveTo(grunt.enemy.position());
    StepSeconds(0.5f);
    const Vector3 v = grunt.movement->inputMovement()->movement();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_TRUE(std::isfinite(grunt.movement->targetingRotSource()->rotation()));
}

TEST_F(LegacyControlsTest, AnAttackIndexOutsideTheListIsLoggedOnce) {
    Legacy grunt = MakeLegacy({0, 1.1f, 0}, false);
    // The list holds one attack, so 0 is the only valid index.
    grunt.attacker->_attackIndex = 3;
    MakePlayer("Lead", {0, 1.1f, 3});
    // With pauses of 2 to 4 s, ten seconds hold several attack windows, yet the error must be
    // logged a single time.
    StepSeconds(10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "attack index 3 is outside its 1 attacks"), 1);
    EXPECT_FALSE(grunt.enemy.attack->attacking());
}

}  // namespace
}  // namespace enemy_test
