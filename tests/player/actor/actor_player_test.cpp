/*
 * Exercises the player list and who leads it, the aggro query, and the timed reminder alert.
 * MakePlayer builds an actor with player and conversation behaviours and, unless told otherwise, a
 * separate HUD bound to that actor, whose alert component is later read to count reminders. The
 * list is static, so players joining, being destroyed or being cleared by the quit event all
 * change what the others answer. The parameterised suite uses the same builder to hold the
 * reminder timer with one condition and then let it go.
 */
#include "player/actor/actor_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/flow/quitting.h"
#include "foundation/utility/global_references.h"
#include "story/activities/minigames.h"
#include "story/conversations/actor_conversation.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::PrintTo;

struct Player {
    // These pointers own nothing. Once object is destroyed and a frame has stepped, none of those
    // pointing into it may be used.
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_Player* player = nullptr;
    Actor_Conversation* conversation = nullptr;
    HUD_SlideInAlert* alert = nullptr;  // on the player's HUD, when he has one
};

class ActorPlayerTest : public veyran::testing::RuntimeTest {
protected:
    // At this step a wait of 200 seconds takes about 2000 frames.
    static constexpr float kSlowFrame = 0.1f;  // the reminder runs for minutes of game time

    ActorPlayerTest() { engine::Assets::Create<GlobalReferences>("GlobalReferences"); }

    Player MakePlayer(const std::string& name, bool withHud = true) {
        Player p;
        p.object = engine::GameObject::Create(name);
        {
            // The inner block ends this batch before the HUD part opens its own, so the actor is
            // put together first and SetCurrentActor comes last.
            engine::CreationBatch batch(world());
            p.actor = p.object->AddComponent<Actor>();
            p.player = p.object->AddComponent<Actor_Player>();
            p.conversation = p.object->AddComponent<Actor_Conversation>();
            p.actor->SetActorBehaviours({p.player, p.conversation});
        }
        if (withHud) {
            engine::GameObject* hudObject = engine::GameObject::Create(name + " HUD");
            engine::CreationBatch batch(world());
            HUD* hud = hudObject->AddComponent<HUD>();
            engine::GameObject* alertObject = engine::GameObject::Create("SlideInAlert");
            alertObject->transform().SetParent(&hudObject->transform(), false);
            p.alert = alertObject->AddComponent<HUD_SlideInAlert>();
            hud->SetCurrentActor(p.actor);
        }
        return p;
    }

    // Alerts the player's HUD has been asked for: those begun and those still waiting.
    static size_t Raised(const Player& p) { return p.alert->alertsStarted() + p.alert->popupQueue().size(); }

    static std::vector<Actor*> Players() {
        std::vector<Actor*> actors;
        // Keeps the order of the list, so ElementsAre checks the joining order as well as the
        // membership.
        for (const auto& entry : Actor_Player::players()) actors.push_back(entry.Get());
        return actors;
    }
};

TEST_F(ActorPlayerTest, PlayersJoinInSpawnOrderAndTheFirstLeads) {
    // The recorder has to exist before the first MakePlayer, because the spawn event fires while
    // the player is being made.
    veyran::testing::EventRecorder spawned(Actor_Player::playerSpawnedEvent());
    EXPECT_EQ(Actor_Player::leadPlayer(), nullptr);

    Player lead = MakePlayer("Jory");
    EXPECT_TRUE(lead.player->isLeadPlayer());
    Player second = MakePlayer("Dax");

    EXPECT_THAT(Players(), ElementsAre(lead.actor, second.actor));
    EXPECT_THAT(spawned.all(), ElementsAre(lead.actor, second.actor));
    EXPECT_TRUE(lead.player->isLeadPlayer());
    EXPECT_FALSE(second.player->isLeadPlayer());
}

TEST_F(ActorPlayerTest, RemainingPlayerLeadsWhenTheLeadGoes) {
    Player lead = MakePlayer("Jory");
    Player second = MakePlayer("Dax");

    engine::Destroy(lead.object);
    // Destroy takes effect as the frame runs, so the list is read only after this step.
    StepFrames(1);
    EXPECT_THAT(Players(), ElementsAre(second.actor));
    EXPECT_TRUE(second.player->isLeadPlayer());

    // A newcomer goes to the end of the list, so the player who inherited the lead keeps it.
    Player third = MakePlayer("Jory again");
    EXPECT_THAT(Players(), ElementsAre(second.actor, third.actor));
    EXPECT_FALSE(third.player->isLeadPlayer());
}

TEST_F(ActorPlayerTest, ReturnToMenuEmptiesTheListAndEveryoneLeadsUntilANewPlayerJoins) {
    Player lead = MakePlayer("Jory");
    Player second = MakePlayer("Dax");

    // Both players still exist after the event; only the list is emptied. With no first entry to
    // compare against, each of them answers that he leads.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_THAT(Players(), IsEmpty());
    EXPECT_TRUE(lead.player->isLeadPlayer());
    EXPECT_TRUE(second.player->isLeadPlayer());

    // The fresh player becomes the first entry of the emptied list, which takes the lead away from
    // the two who are no longer in it.
    Player fresh = MakePlayer("New game");
    EXPECT_TRUE(fresh.player->isLeadPlayer());
    EXPECT_FALSE(lead.player->isLeadPlayer());
    EXPECT_FALSE(second.player->isLeadPlayer());
}

TEST_F(ActorPlayerTest, HasAggroFollowsTheEnemiesAggroedOnThatPlayer) {
    Player lead = MakePlayer("Jory");
    Player second = MakePlayer("Dax");
    engine::GameObject* enemyObject = engine::GameObject::Create("Grunt");
    Actor_Enemy* enemy = nullptr;
    {
        engine::CreationBatch batch(world());
        auto* actor = enemyObject->AddComponent<Actor>();
        enemy = enemyObject->AddComponent<Actor_Enemy>();
        actor->SetActorBehaviours({enemy});
    }
    ASSERT_NE(Actor_Enemy::AggroedOn(lead.actor), nullptr);  // entered, empty, at initialisation
    EXPECT_FALSE(lead.player->HasAggro());

    // Aggro is kept per player: the enemy enters the set of the lead alone, so the second player's
    // answer must not change.
    enemy->GainAggro(lead.actor);
    EXPECT_TRUE(lead.player->HasAggro());
    EXPECT_FALSE(second.player->HasAggro());
    enemy->LoseAggro();
    EXPECT_FALSE(lead.player->HasAggro());
}

// Player actors come and go (the second player joins and leaves); a new one often takes the memory
// of the last. Keyed by address, its aggro entry would be "already present".
TEST_F(ActorPlayerTest, AggroEntryOfADestroyedPlayerIsNeverTakenForANewOne) {
    // Each round destroys the player and steps a frame, so that his memory can be handed out again
    // to the next one. Six rounds make such reuse likely, and a clash over an old entry would show
    // up in the error count.
    for (int i = 0; i < 6; ++i) {
        Player p = MakePlayer("Dax", false);
        EXPECT_FALSE(p.player->HasAggro());
        engine::Destroy(p.object);
        StepFrames(1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ActorPlayerTest, ReminderShowsAfterFiveIdleSecondsThenEvery180) {
    Player lead = MakePlayer("Jory");

    // 4.8 seconds is short of the 5 second delay, and 0.4 more makes 5.2, just past it.
    StepSeconds(4.8f, kSlowFrame);
    EXPECT_EQ(Raised(lead), 0u);
    StepSeconds(0.4f, kSlowFrame);
    ASSERT_EQ(Raised(lead), 1u);
    ASSERT_NE(lead.alert->currentAlert(), nullptr);
    EXPECT_TRUE(lead.alert->currentAlert()->HasObject("TitleLingva"));
    EXPECT_TRUE(lead.alert->currentAlert()->HasObject("Icon"));

    // The interval runs from the first reminder at 5 seconds, so the second is due at 185. This
    // step ends at 184.7 and the next at 185.7.
    StepSeconds(179.5f, kSlowFrame);
    EXPECT_EQ(Raised(lead), 1u);
    StepSeconds(1, kSlowFrame);
    EXPECT_EQ(Raised(lead), 2u);
}

TEST_F(ActorPlayerTest, SecondPlayerNeverGetsTheReminder) {
    Player lead = MakePlayer("Jory");
    Player second = MakePlayer("Dax");

    // Reminders fall due at 5 and 185 seconds and the next only at 365, so the lead gets exactly
    // two.
    StepSeconds(200, kSlowFrame);
    EXPECT_EQ(Raised(lead), 2u);
    EXPECT_EQ(Raised(second), 0u);
    // The second player's timer is not merely silent: it still holds its starting value, so it
    // never counted down.
    EXPECT_FLOAT_EQ(second.player->reminderTimer(), Actor_Player::kFirstReminderDelay);
}

TEST_F(ActorPlayerTest, ReminderWithoutAHudIsReportedAndWaitsAFullInterval) {
    Player lead = MakePlayer("Jory", false);

    // The reminder comes due at 5 seconds, logs its warning and restarts at 180. About 179.7
    // seconds remain here, so the warning is not repeated every frame.
    StepSeconds(5.3f, kSlowFrame);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no HUD is registered for the player"), 1);
    EXPECT_GT(lead.player->reminderTimer(), 179);
}

// What holds the reminder, and a case that does not.
struct BlockCase {
    const char* name;
    std::function<void(Player&)> block;
    // Called only when blocks is true; a case that does not block ends before this.
    std::function<void(Player&)> unblock;
    // False turns the expectation round: the reminder must then arrive on time although block was
    // called.
    bool blocks;
};

class ReminderBlockTest : public ActorPlayerTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ReminderBlockTest, BlockHoldsTheTimerAndItResumesAfterwards) {
    const BlockCase& c = GetParam();
    Player lead = MakePlayer("Jory");
    StepSeconds(2, kSlowFrame);
    c.block(lead);
    const float held = lead.player->reminderTimer();  // a lighter conversation joins a frame late
    // Two of the five seconds have passed, so three remain; the tolerance leaves room for one slow
    // frame more or less.
    ASSERT_NEAR(held, 3, 0.15);

    // Ten seconds is far more than the three remaining. A case that does not block therefore gives
    // exactly one alert, the next being 180 seconds away, while a blocking one gives none.
    StepSeconds(10, kSlowFrame);
    if (!c.blocks) {
        EXPECT_EQ(Raised(lead), 1u);
        return;
    }
    EXPECT_FLOAT_EQ(lead.player->reminderTimer(), held);
    EXPECT_EQ(Raised(lead), 0u);

    c.unblock(lead);
    // The countdown goes on from the held 3 seconds: 2.8 is not enough, and 0.5 more passes it. A
    // timer restarted at 5 would still be silent after these 3.3 seconds.
    StepSeconds(2.8f, kSlowFrame);
    EXPECT_EQ(Raised(lead), 0u);
    StepSeconds(0.5f, kSlowFrame);
    EXPECT_EQ(Raised(lead), 1u);
}

MissionData* Mission(MissionType type) {
    return engine::Assets::Create<MissionData>("Mission", type);
}

void RunMission(MissionType type) {
    // The whole mission list is replaced, so the given mission is the only one in progress.
    Missions::ReplaceAllMissions({{Mission(type), Missions::MissionState::InProgress, false}});
}

// The running mission and the running activity take the same path through RunMission and differ
// only in type: Main holds the timer, Passive does not. A selected mission holds it without being
// put in progress.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderBlockTest,
    ::testing::Values(BlockCase{"Conversation",
                                [](Player& p) {
                                    veyran::testing::StartConversation(
                                        *p.conversation, Conversation::ConversationType::MissionQuip);
                                },
                                [](Player& p) { veyran::testing::StopConversation(*p.conversation); }, true},
                      BlockCase{"Minigame",
                                [](Player&) {
                                    Minigames::StartMinigame(
                                        engine::GameObject::Create("Race")->AddComponent<Minigame>());
                                },
                                [](Player&) { Minigames::CancelCurrentMinigame(); }, true},
                      BlockCase{"RunningMission", [](Player&) { RunMission(MissionType::Main); },
                                [](Player&) { Missions::ClearMissions(); }, true},
                      BlockCase{"SelectedMission",
                                [](Player&) { Missions::SetSelectedMission(Mission(MissionType::Side)); },
                                [](Player&) { Missions::SetSelectedMission(nullptr); }, true},
                      BlockCase{"RunningActivityDoesNotBlock",
                                [](Player&) { RunMission(MissionType::Passive); }, [](Player&) {}, false}),
    veyran::testing::CaseName());

}  // namespace
