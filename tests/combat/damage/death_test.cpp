/*
 * Checks the watcher that announces when all players are dead and, after a delay, announces a
 * reset. Two players are killed directly through their health, and recorders count both
 * announcements. The watcher notices deaths as frames are stepped, so a frame must pass between a
 * kill and its check. The reset only announces; the tests revive the players themselves.
 */
#include "combat/damage/death.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/damage/actor_health_and_death.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::EventRecorder;

// Two players with a health each, and the watcher running.
class DeathTest : public veyran::testing::RuntimeTest {
protected:
    DeathTest() {
        lead = MakePlayer("Lead");
        second = MakePlayer("Second");
        Death::Initialize();
        dies.Attach(Death::allPlayersDieEvent());
        resets.Attach(Death::allPlayersResetEvent());
        StepFrames(1);
    }

    Actor_HealthAndDeath* MakePlayer(const std::string& name) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* actor = object->AddComponent<Actor>();
        auto* player = object->AddComponent<Actor_Player>();
        auto* health = object->AddComponent<Actor_HealthAndDeath>();
        actor->SetActorBehaviours({player, health});
        return health;
    }

    // Calls Die with an empty record, so hits, teams and damage scaling play no part here.
    static void Kill(Actor_HealthAndDeath* health) { health->Die(DamageInfo{}); }

    Actor_HealthAndDeath* lead = nullptr;
    Actor_HealthAndDeath* second = nullptr;
    EventRecorder<> dies;
    EventRecorder<> resets;
};

TEST_F(DeathTest, OnlyTheLastDeathAnnouncesAndTheResetFollowsThreeSecondsLater) {
    Kill(lead);
    StepFrames(2);
    EXPECT_EQ(dies.count(), 0u);
    EXPECT_EQ(Death::alivePlayers().size(), 1u);

    Kill(second);
    StepFrames(1);
    EXPECT_TRUE(Death::allPlayersDead());
    EXPECT_EQ(dies.count(), 1u);

    // The two steps end 0.1 s before and 0.1 s after the delay, which pins the reset between them.
    StepSeconds(Death::kResetDelay - 0.1f);
    EXPECT_TRUE(Death::allPlayersDead());
    EXPECT_EQ(resets.count(), 0u);
    StepSeconds(0.2f);
    EXPECT_FALSE(Death::allPlayersDead());
    EXPECT_EQ(dies.count(), 1u);
    EXPECT_EQ(resets.count(), 1u);
}

// Once the deaths are announced the reset is bound to come, even with one player back on his feet.
TEST_F(DeathTest, ARevivalDuringTheWaitDoesNotStopTheReset) {
    Kill(lead);
    Kill(second);
    StepFrames(1);
    lead->Revive();
    StepSeconds(Death::kResetDelay + 0.1f);
    EXPECT_EQ(resets.count(), 1u);
}

TEST_F(DeathTest, WatchesAgainAfterTheResetAndAnnouncesASecondTime) {
    Kill(lead);
    Kill(second);
    // The first reset must pass before the revivals, so that the second pair of deaths starts a
    // new round.
    StepSeconds(Death::kResetDelay + 0.1f);
    lead->Revive();
    second->Revive();
    // A further full delay with both alive must add nothing, or the totals of 2 below would be
    // exceeded.
    StepSeconds(Death::kResetDelay);

    Kill(lead);
    Kill(second);
    StepFrames(1);
    EXPECT_EQ(dies.count(), 2u);
    StepSeconds(Death::kResetDelay + 0.1f);
    EXPECT_EQ(resets.count(), 2u);
}

// An empty player list must not count as everyone being dead, although no one in it is alive.
TEST_F(DeathTest, WithoutPlayersNothingIsAnnounced) {
    engine::Destroy(&lead->gameObject());
    engine::Destroy(&second->gameObject());
    StepSeconds(1);
    EXPECT_TRUE(Actor_Player::players().empty());
    EXPECT_FALSE(Death::allPlayersDead());
    EXPECT_EQ(dies.count(), 0u);
}

}  // namespace
