/*
 * Checks the health rules shared by players and enemies: damage scaling, death, regeneration,
 * staggering, burns, revival and removal of the body. Make builds one actor and attaches recorders
 * to its damage, death and revive events, then Hit sends damage through the root while
 * ChangeHealth applies burns and healing directly. The two paths differ on purpose, since a burn
 * raises its own event and does not hold up regeneration. Stats and cheats are global, so a test
 * sets them itself before it deals damage.
 */
#include "combat/damage/actor_health_and_death.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/damage/hitbox_root.h"
#include "devtools/cheats.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "progression/economy/stats.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// One actor with a health of 100 that regenerates 10 per second 2 s after damage and staggers for
// 0.5 s, taking the hits of one root; a player when asked.
class HealthTest : public veyran::testing::RuntimeTest {
protected:
    // The batch lasts until the method returns, so the actor is put together inside it. A second
    // call points the members at the new actor and leaves the earlier one in the world.
    Actor_HealthAndDeath* Make(bool player, const std::string& name = "Target") {
        engine::CreationBatch batch(world());
        object = engine::GameObject::Create(name);
        auto* actor = object->AddComponent<Actor>();
        std::vector<ActorBehaviour*> list;
        if (player) list.push_back(object->AddComponent<Actor_Player>());
        health = object->AddComponent<Actor_HealthAndDeath>();
        root = object->AddComponent<HitboxRoot>();
        root->SetParentActor(actor);
        root->AssignDamageTeam(player ? DamageTeam::Player1 : DamageTeam::Enemy);
        health->SetMaxHealth(100);
        health->SetRecharge(2, 10);
        health->SetStaggerTime(0.5f);
        health->SetHitboxRoots(root);
        list.push_back(health);
        actor->SetActorBehaviours(list);
        damage.Attach(health->damageEvent());
        deaths.Attach(health->dieEvent());
        revivals.Attach(health->reviveEvent());
        return health;
    }

    // A hit from the side that may hurt the target.
    void Hit(float amount) {
        DamageInfo hit;
        hit.amount = amount;
        // Picks the team opposed to the target's, so the same helper can hurt a player and an
        // enemy.
        hit.damageTeam = root->damageTeam() == DamageTeam::Enemy ? DamageTeam::Player1 : DamageTeam::Enemy;
        root->Hit(hit);
    }

    // For records given straight to DamageReceived, past the root, so that odd amounts reach the
    // health code unchanged.
    static DamageInfo Amount(float amount) {
        DamageInfo hit;
        hit.amount = amount;
        return hit;
    }

    engine::GameObject* object = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    HitboxRoot* root = nullptr;
    EventRecorder<DamageInfo> damage;
    EventRecorder<DamageInfo> deaths;
    EventRecorder<> revivals;
};

// A hit of 40 against a health stat, and the part of it that should be taken.
struct StatCase {
    const char* name;
    bool player;
    int healthStat;
    float taken;  // of a hit of 40
};

class HealthStatTest : public HealthTest, public ::testing::WithParamInterface<StatCase> {};

TEST_P(HealthStatTest, APlayersHealthStatReducesTheDamageHeTakes) {
    const StatCase& c = GetParam();
    Stats::SetStatValue(StatType::Health, c.healthStat);
    Make(c.player);
    Hit(40);
    EXPECT_FLOAT_EQ(health->currentHealth(), 100 - c.taken);
    ASSERT_EQ(damage.count(), 1u);
    EXPECT_FLOAT_EQ(damage.last().amount, c.taken);  // the record carries the amount taken
}

// The share taken falls evenly with the stat: all of 40 at 0, 0.625 of it (25) at 10 and a quarter
// (10) at 20. Enemies take the full 40 whatever the stat is.
INSTANTIATE_TEST_SUITE_P(Cases, HealthStatTest,
                         ::testing::Values(StatCase{"PlayerAtZero", true, 0, 40},
                                           StatCase{"PlayerHalfWay", true, 10, 25},
                                           StatCase{"PlayerAtMaximum", true, 20, 10},
                                           StatCase{"EnemyIgnoresTheStat", false, 20, 40}),
                         veyran::testing::CaseName());

// The cheat spares only the health: the player's hit still raises the damage event and marks him
// as damaged. The enemy made afterwards loses 40 under the same setting.
TEST_F(HealthTest, GodModeSparesPlayersOnly) {
    Cheats::SetOneBlowMode(true);
    Make(true, "Player");
    Hit(40);
    EXPECT_FLOAT_EQ(health->currentHealth(), 100);
    EXPECT_EQ(damage.count(), 1u);
    EXPECT_TRUE(health->hasBeenDamaged());
    Make(false, "Enemy");
    Hit(40);
    EXPECT_FLOAT_EQ(health->currentHealth(), 60);
}

// The smallest remainder that still counts as alive lies between 0.00005 and 0.0002.
struct ThresholdCase {
    const char* name;
    float left;  // health left by the hit
    bool dies;
};

class HealthThresholdTest : public HealthTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(HealthThresholdTest, AHitThatLeavesAlmostNothingKills) {
    Make(false);
    health->SetMaxHealth(1);
    // The actor was made with a maximum of 100. Reviving fills his health to the new maximum, so
    // the hit starts from 1.
    health->Revive();
    // A negative remainder asks for more than there is: -5 left means a hit of 6.
    Hit(1 - GetParam().left);
    EXPECT_EQ(health->dead(), GetParam().dies);
    EXPECT_EQ(deaths.count(), GetParam().dies ? 1u : 0u);
    if (GetParam().dies) {
        // The comparison is exact because death sets the health to 0, whether a sliver was left or
        // the hit went far below.
        EXPECT_EQ(health->currentHealth(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthThresholdTest,
                         ::testing::Values(ThresholdCase{"LeavesAHundredThousandthBy2", 0.00005f, true},
                                           ThresholdCase{"LeavesTwoTenThousandths", 0.0002f, false},
                                           ThresholdCase{"Overkill", -5, true}),
                         veyran::testing::CaseName());

TEST_F(HealthTest, TheKillingHitRaisesDamageThenDeathOnceAndLaterHitsAreIgnored) {
    Make(false);
    std::vector<std::string> order;
    // One shared list records both events, which separate counters could not put in order.
    health->damageEvent().AddListener([&](const DamageInfo&) { order.push_back("damage"); });
    health->dieEvent().AddListener([&](const DamageInfo&) { order.push_back("die"); });
    Hit(150);
    Hit(10);
    health->ChangeHealth(-10);
    EXPECT_EQ(order, (std::vector<std::string>{"damage", "die"}));
    // The record keeps the full 150 and is not cut to the 100 that was left.
    EXPECT_FLOAT_EQ(deaths.last().amount, 150);
    EXPECT_EQ(health->currentHealth(), 0);
}

// The wait is 2 s, so nothing has changed at 1.9 s, and at 3 s one second of regeneration at 10
// per second has turned 50 into about 60.
TEST_F(HealthTest, RegenerationStartsAfterTheWaitAndStopsAtTheMaximum) {
    Make(false);
    Hit(50);
    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(health->currentHealth(), 50);
    StepSeconds(1.1f);  // about a second of regeneration
    EXPECT_NEAR(health->currentHealth(), 60, 0.5f);
    Hit(5);  // a new hit restarts the wait
    const float afterHit = health->currentHealth();
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(health->currentHealth(), afterHit);
    // 11.5 s after the last hit, 9.5 s of regeneration could add 95. Only about 45 is missing, so
    // this shows the stop at 100.
    StepSeconds(10);
    EXPECT_FLOAT_EQ(health->currentHealth(), 100);
}

TEST_F(HealthTest, DamageAtOrBelowZeroRaisesTheEventButKeepsRegenerating) {
    Make(false);
    Hit(50);
    // One second past the wait, regeneration is running. The hit of 0 must neither stop it nor
    // reset the time since damage.
    StepSeconds(3);
    const float before = health->currentHealth();
    Hit(0);
    EXPECT_EQ(damage.count(), 2u);
    EXPECT_TRUE(health->staggering());
    StepFrames(1);
    EXPECT_FALSE(health->staggering());  // a hit of 0 staggers for its own frame only
    EXPECT_GT(health->currentHealth(), before);
    EXPECT_GT(health->timeSinceDamage(), 3);
}

TEST_F(HealthTest, ANegativeHitCountsAsZeroAndANonFiniteOneIsDropped) {
    Make(false);
    Hit(20);
    health->DamageReceived(Amount(-30));
    EXPECT_FLOAT_EQ(health->currentHealth(), 80);  // a hit never heals
    EXPECT_EQ(damage.count(), 2u);
    EXPECT_FLOAT_EQ(damage.last().amount, 0);
    // NaN compares false with everything, so it would slip through range checks and spoil the
    // health for good. Neither path may let it in, and no event is raised for it.
    health->DamageReceived(Amount(std::nanf("")));
    health->ChangeHealth(std::nanf(""));
    EXPECT_FLOAT_EQ(health->currentHealth(), 80);
    EXPECT_EQ(damage.count(), 2u);
    // Three errors for three bad inputs: the negative hit, the NaN hit and the NaN change.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Target"), 3);
}

TEST_F(HealthTest, StaggeringLastsTheStaggerTimeAfterDamage) {
    Make(false);
    StepFrames(1);
    EXPECT_FALSE(health->staggering()) << "a fresh actor has not been hit";
    Hit(10);
    StepSeconds(0.4f);
    EXPECT_TRUE(health->staggering());
    StepSeconds(0.2f);
    EXPECT_FALSE(health->staggering());
}

// With the stat at 20 a quarter of 40 is taken, which leaves 90 even though the cheat would cancel
// a hit.
TEST_F(HealthTest, ABurnTickOnAPlayerIsScaledButNotZeroedAndKeepsRegenerationRunning) {
    Stats::SetStatValue(StatType::Health, 20);
    Cheats::SetOneBlowMode(true);
    Make(true);
    EventRecorder ticks(health->dotEvent());
    // Three seconds take the actor past the first wait, so the rise after the burn shows that the
    // burn did not start a new one.
    StepSeconds(3);
    health->ChangeHealth(-40);
    EXPECT_FLOAT_EQ(health->currentHealth(), 90);
    EXPECT_FLOAT_EQ(ticks.last(), -40);  // the raw change
    EXPECT_TRUE(health->hasBeenDamaged());
    StepSeconds(0.5f);
    EXPECT_GT(health->currentHealth(), 90);
}

// The wait also applies to a fresh actor. At 3 s the surplus has been falling for about a second,
// to near 120, and by 8 s it has long reached 100.
TEST_F(HealthTest, HealingPassesTheMaximumAndRegenerationBringsItBack) {
    Make(false);
    health->ChangeHealth(30);
    EXPECT_FLOAT_EQ(health->currentHealth(), 130);
    StepSeconds(1);  // still inside the first wait
    EXPECT_FLOAT_EQ(health->currentHealth(), 130);
    StepSeconds(2);
    EXPECT_LT(health->currentHealth(), 130);
    StepSeconds(5);
    EXPECT_FLOAT_EQ(health->currentHealth(), 100);
}

TEST_F(HealthTest, ABurnThatKillsDiesWithARecordOfTheTickOnly) {
    Make(false);
    health->ChangeHealth(-120);
    ASSERT_EQ(deaths.count(), 1u);
    // The amount keeps the sign of the change, unlike a hit's record, where damage is positive.
    EXPECT_FLOAT_EQ(deaths.last().amount, -120);
    EXPECT_EQ(deaths.last().source, nullptr);
    EXPECT_TRUE(damage.empty());
}

TEST_F(HealthTest, TryReviveRevivesOnlyTheDead) {
    Make(false);
    Hit(30);
    // On a living actor this must do nothing; a plain revive at 0.5 would have pulled 70 down to
    // 50.
    health->TryRevive(0.5f);
    EXPECT_FLOAT_EQ(health->currentHealth(), 70);
    EXPECT_TRUE(revivals.empty());
    Hit(100);
    health->TryRevive(0.5f);
    EXPECT_FALSE(health->dead());
    EXPECT_FLOAT_EQ(health->currentHealth(), 50);
    EXPECT_EQ(revivals.count(), 1u);
    Hit(10);  // hits count again
    EXPECT_FLOAT_EQ(health->currentHealth(), 40);
}

TEST_F(HealthTest, DestroyOnDieRemovesTheActorAfterItsTimeAndPlaysTheFreedDeathParticles) {
    Make(false);
    engine::GameObject* particles = engine::GameObject::Create("Sparks");
    particles->transform().SetParent(&object->transform(), false);
    auto* burst = particles->AddComponent<engine::ParticleSystem>();
    health->SetDeathParticles(burst);
    health->SetDestroyOnDie(true, 1);
    // A Ref turns false once its object is destroyed, so the removal can be checked without
    // touching the dangling object and health pointers.
    const engine::Ref<engine::GameObject> target(object);
    const engine::Ref<engine::GameObject> sparks(particles);
    Hit(100);
    StepSeconds(0.9f);
    EXPECT_TRUE(target);
    EXPECT_EQ(burst->playCount(), 0);  // not while the body lies there
    StepSeconds(0.2f);
    EXPECT_FALSE(target);
    ASSERT_TRUE(sparks);
    // The particles are a child of the actor and would be destroyed with him, so they are detached
    // before they play.
    EXPECT_EQ(sparks->transform().parent(), nullptr);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->playCount(), 1);
    // The freed particles have no owner left, so they are removed after a time of their own.
    StepSeconds(Actor_HealthAndDeath::kDeathParticlesSeconds);
    EXPECT_FALSE(sparks);
}

TEST_F(HealthTest, WithoutDestroyOnDieTheDeadActorStays) {
    Make(false);
    engine::GameObject* particles = engine::GameObject::Create("Sparks");
    particles->transform().SetParent(&object->transform(), false);
    auto* burst = particles->AddComponent<engine::ParticleSystem>();
    health->SetDeathParticles(burst);
    const engine::Ref<engine::GameObject> target(object);
    Hit(100);
    StepSeconds(5);
    EXPECT_TRUE(target);
    EXPECT_EQ(particles->transform().parent(), &object->transform());
    // The particles belong to the removal and not to the death itself, so a body that stays never
    // plays them.
    EXPECT_EQ(burst->playCount(), 0);
}

TEST_F(HealthTest, ASecondDeathAfterARevivalWaitsItsOwnTimeBeforeRemoval) {
    Make(false);
    health->SetDestroyOnDie(true, 1);
    const engine::Ref<engine::GameObject> target(object);
    Hit(100);
    StepSeconds(0.8f);
    health->Revive();
    // This runs well past the 1 s removal time of the first death, so the revival must have called
    // that removal off.
    StepSeconds(3);
    Hit(100);
    StepSeconds(0.5f);
    EXPECT_TRUE(target);  // the first death's time does not carry over
    StepSeconds(0.6f);
    EXPECT_FALSE(target);
}

// A listed root wins over the main one, so Shell's Player2 hides Enemy. With neither, the team is
// Neutral.
TEST_F(HealthTest, TheDamageTeamIsTheFirstListedRootsElseTheMainOnes) {
    Make(false);
    EXPECT_EQ(health->damageTeam(), DamageTeam::Enemy);
    auto* other = engine::GameObject::Create("Shell")->AddComponent<HitboxRoot>();
    other->AssignDamageTeam(DamageTeam::Player2);
    health->SetHitboxRoots(root, {other});
    EXPECT_EQ(health->damageTeam(), DamageTeam::Player2);
    health->SetHitboxRoots(nullptr);
    EXPECT_EQ(health->damageTeam(), DamageTeam::Neutral);
}

}  // namespace
