/*
 * Drives a two-player arena on a stepped clock and checks when rounds open, who scores and who
 * gets up again. Deaths and the quit event are the inputs; the shared attack permission, the
 * health components and the counts in `runs` are the outputs. From the start a round is announced
 * at about 6 s and fighting is on by 7.6 s. A death is followed by a pause of about 3 s, the
 * revival, and then a new round on its own delay.
 */
#include "player/multiplayer/multiplayer_battle_arena.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/multiplayer/multiplayer.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::LogLevel;

// Players with a health each, and an arena whose five lists each send an event of their own name;
// `runs` counts the sends by name.
class BattleArenaTest : public veyran::testing::RuntimeTest {
protected:
    // Members of this class die before the base class does, so leaving the shutdown to the base
    // would let an event sent meanwhile reach a handler that writes into a destroyed map.
    ~BattleArenaTest() override { runtime.reset(); }  // the world goes while `runs` still counts

    // The batch object lives until the return, so it spans the creation, the three components and
    // the behaviour list alike.
    Actor_HealthAndDeath* MakePlayer(const std::string& name) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* actor = object->AddComponent<Actor>();
        auto* player = object->AddComponent<Actor_Player>();
        auto* health = object->AddComponent<Actor_HealthAndDeath>();
        actor->SetActorBehaviours({player, health});
        return health;
    }

    // The handler captures `name` by value because the parameter is gone by the time the arena
    // sends the event.
    Multiplayer_BattleArena::GameEventTriggerList List(const std::string& name) {
        GameEventData* event = engine::Assets::Create<GameEventData>(name);
        GameEventManager::AddListener(
            event, GameEventManager::Handler([this, name](const GameEventInfo&) { ++runs[name]; }));
        return {GameEventTrigger(event)};
    }

    // `quit` is what the arena listens for, while List("Quit") makes its own event for the arena's
    // answer. No counting handler is put on `quit` itself, so runs["Quit"] tells that the arena
    // reacted, not that the test called Quit().
    Multiplayer_BattleArena* MakeArena() {
        auto* arena = engine::GameObject::Create("Arena")->AddComponent<Multiplayer_BattleArena>();
        quit = engine::Assets::Create<GameEventData>("Quit");
        arena->SetQuitEvent(quit);
        arena->SetTriggersOnStart(List("Start"));
        arena->SetTriggersOnRoundStart(List("RoundStart"));
        arena->SetTriggersOnP1Win(List("P1Win"));
        arena->SetTriggersOnP2Win(List("P2Win"));
        arena->SetTriggersOnQuit(List("Quit"));
        return arena;
    }

    void Quit() { GameEventManager::Invoke(quit, GameEventInfo{}); }
    static void Kill(Actor_HealthAndDeath* health) { health->Die(DamageInfo{}); }

    std::map<std::string, int> runs;
    GameEventData* quit = nullptr;
};

class TwoPlayerArenaTest : public BattleArenaTest {
protected:
    // Both players exist before the arena has its first frame, so it starts at once instead of
    // waiting for a second one.
    TwoPlayerArenaTest() {
        p1 = MakePlayer("Jory");
        p2 = MakePlayer("Second");
        arena = MakeArena();
        StepFrames(1);  // the arena starts
    }

    Actor_HealthAndDeath* p1 = nullptr;
    Actor_HealthAndDeath* p2 = nullptr;
    Multiplayer_BattleArena* arena = nullptr;
};

// The steps straddle the round start: nothing at 5.9 s, one send by 6.1 s. Attacks are still off
// at that moment and on at 7.6 s, so announcing a round and allowing hits are two separate
// moments.
TEST_F(TwoPlayerArenaTest, TheFirstRoundBeginsAfterThePause) {
    EXPECT_TRUE(arena->started());
    EXPECT_EQ(runs["Start"], 1);
    EXPECT_FALSE(Multiplayer::canAttackEachOther());
    StepSeconds(5.9f);
    EXPECT_EQ(runs["RoundStart"], 0);
    StepSeconds(0.2f);
    EXPECT_EQ(runs["RoundStart"], 1);
    EXPECT_FALSE(Multiplayer::canAttackEachOther());
    StepSeconds(1.5f);
    EXPECT_TRUE(Multiplayer::canAttackEachOther());
    EXPECT_FALSE(arena->inMidRound());
    EXPECT_EQ(runs["Start"], 1);
}

// Counted from the death: at 2.9 s the loser is still down, at 3.1 s he is up and attacks are off,
// and at 3.1 + 4.5 = 7.6 s attacks are on again with the second round start sent.
TEST_F(TwoPlayerArenaTest, ADeathScoresForTheOtherAndBothFightAgainAfterThePause) {
    StepSeconds(7.6f);
    ASSERT_TRUE(Multiplayer::canAttackEachOther());

    Kill(p2);
    EXPECT_EQ(runs["P1Win"], 1);
    EXPECT_EQ(runs["P2Win"], 0);
    StepSeconds(2.9f);
    EXPECT_TRUE(p2->dead());
    EXPECT_TRUE(Multiplayer::canAttackEachOther());  // the winner's moment keeps it as it was
    StepSeconds(0.2f);
    EXPECT_FALSE(p2->dead());
    EXPECT_FLOAT_EQ(p2->currentHealth(), p2->maxHealth());
    EXPECT_FALSE(Multiplayer::canAttackEachOther());
    StepSeconds(4.5f);
    EXPECT_TRUE(Multiplayer::canAttackEachOther());
    EXPECT_EQ(runs["RoundStart"], 2);

    Kill(p1);  // the next round goes the other way
    EXPECT_EQ(runs["P2Win"], 1);
    StepSeconds(3.1f);
    EXPECT_FALSE(p1->dead());
}

// Only the fallen get up between rounds: the winner fights the next round on what he has left.
TEST_F(TwoPlayerArenaTest, ThePauseRevivesTheLoserAloneAndTheWinnerKeepsHisHealth) {
    StepSeconds(7.6f);
    // Half his health is taken so that a wrongful full heal would show. The later check is a
    // less-than because regeneration may have added a little.
    p1->ChangeHealth(-p1->maxHealth() / 2);  // a blow taken while winning
    veyran::testing::EventRecorder<> winnerRevived(p1->reviveEvent());
    veyran::testing::EventRecorder<> loserRevived(p2->reviveEvent());
    Kill(p2);
    StepSeconds(3.2f);
    EXPECT_EQ(loserRevived.count(), 1u);
    EXPECT_EQ(winnerRevived.count(), 0u);
    EXPECT_LT(p1->currentHealth(), p1->maxHealth()) << "not healed to full (his own regeneration aside)";
}

// A death in the pause still scores and begins the three seconds anew. With deaths at 0 s and 2 s
// both get up at about 5 s: still down at 4 s, up at 5.1 s.
TEST_F(TwoPlayerArenaTest, ADeathDuringThePauseRestartsIt) {
    StepSeconds(7.6f);
    Kill(p2);
    StepSeconds(2);
    Kill(p1);  // the winner falls into a hazard
    EXPECT_EQ(runs["P2Win"], 1);
    StepSeconds(2);
    EXPECT_TRUE(p1->dead());
    EXPECT_TRUE(p2->dead());  // 4 s after his death, but only 2 s after the last one
    StepSeconds(1.1f);
    EXPECT_FALSE(p1->dead());
    EXPECT_FALSE(p2->dead());
}

TEST_F(TwoPlayerArenaTest, QuittingDuringThePauseRevivesNobodyAndEndsTheScoring) {
    StepSeconds(7.6f);
    Kill(p2);
    StepSeconds(1);
    Quit();
    EXPECT_EQ(runs["Quit"], 1);
    EXPECT_FALSE(Multiplayer::canAttackEachOther());
    EXPECT_FALSE(arena->inMidRound());
    // Ten seconds outlasts the 7.6 s from a death to the next fight, so a revival or permission
    // left pending would have shown by now.
    StepSeconds(10);
    EXPECT_TRUE(p2->dead());
    EXPECT_FALSE(Multiplayer::canAttackEachOther());

    // He is revived by hand so that p1 dies facing a living opponent; the count of 0 then shows
    // that scoring has ended.
    p2->Revive();
    Kill(p1);
    EXPECT_EQ(runs["P2Win"], 0);
}

TEST_F(BattleArenaTest, WithOnePlayerTheArenaLogsAndWaitsForTheSecond) {
    Actor_HealthAndDeath* p1 = MakePlayer("Jory");
    Multiplayer_BattleArena* arena = MakeArena();
    StepSeconds(10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "two players, each with a health, are needed"));
    // One error after ten seconds of waiting: the lack is reported once, not on each frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(arena->started());
    EXPECT_EQ(runs["Start"], 0);
    EXPECT_FALSE(Multiplayer::canAttackEachOther());

    Actor_HealthAndDeath* p2 = MakePlayer("Second");
    StepFrames(2);
    EXPECT_TRUE(arena->started());
    EXPECT_EQ(runs["Start"], 1);
    StepSeconds(7.6f);
    EXPECT_TRUE(Multiplayer::canAttackEachOther());
    Kill(p1);
    EXPECT_EQ(runs["P2Win"], 1);
    // No time passes between the two deaths, so this one falls inside the first one's pause and
    // still scores for the other side.
    Kill(p2);
    EXPECT_EQ(runs["P1Win"], 1);
}

TEST_F(BattleArenaTest, QuittingWhileWaitingForPlayersStopsTheWait) {
    MakePlayer("Jory");
    Multiplayer_BattleArena* arena = MakeArena();
    StepFrames(1);
    Quit();
    MakePlayer("Second");
    // Eight seconds is more than a start needs to reach open fighting, so a wait that had survived
    // the quit would show in both checks.
    StepSeconds(8);
    EXPECT_FALSE(arena->started());
    EXPECT_FALSE(Multiplayer::canAttackEachOther());
}

}  // namespace
