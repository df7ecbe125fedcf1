/*
 * Checks when the pause button may open the game menu and what it fires when it does. The fixture
 * gives a player the components that can hold the menu back, points the three triggers of
 * Actor_GameMenu at events it counts, and then presses pause. One parameterised test puts each
 * hold on the lead player and takes it off again, asking both CanOpenMenu and the events. The
 * two-player tests add a second player, whose press only raises a prompt.
 */
#include "ui/menus/actor_game_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../ui_world.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/flow/game_time.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_teleport.h"
#include "player/multiplayer/multiplayer.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_cell_phone.h"
#include "story/conversations/actor_conversation.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "ui/hud/hud_popup_controller.h"

namespace {

using Corvo::Common::GameEvents::GameEventManager;
using veyran::testing::PrintTo;

// A player with everything the pause button asks about, and the three triggers it fires.
struct GatedPlayer : ui_test::Player {
    Actor_GameMenu* gameMenu = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_DeathReset* deathReset = nullptr;
    Actor_CellPhone* phone = nullptr;
    Actor_Transformation* transformation = nullptr;
    Actor_Teleport* teleport = nullptr;
    HUD_PopupController* popups = nullptr;
    // What the holds below keep while they hold.
    engine::GameObject* popupShown = nullptr;
    // Owned here because GameTime is handed the freeze by reference. It also makes the struct
    // movable but not copyable, so helpers take it by reference.
    std::unique_ptr<GameTimeFreeze> freeze;
};

class ActorGameMenuTest : public ui_test::UIWorld {
protected:
    ActorGameMenuTest() {
        // The events come before the player, since MakeGatedPlayer builds his triggers from them.
        pauseEvent = Event("PauseGame");
        menuEvent = Event("OpenGameMenu");
        promptEvent = Event("TwoPlayerPausePrompt");
        pauses = Count(pauseEvent);
        prompts = Count(promptEvent);
        // Stores the index from each payload, so a test sees both how often the menu was asked for
        // and for which player.
        GameEventManager::AddListener(menuEvent, [this](const GameEventInfo& payload) {
            menuIndices.push_back(payload.GetInt("Player"));
        });
        lead = MakeGatedPlayer("Jory");
        StepFrames(1);
    }

    GatedPlayer MakeGatedPlayer(const std::string& name) {
        GatedPlayer p;
        // Assigns only the base part. The callback fills the pointers of the derived part while
        // MakePlayer runs, and this assignment leaves them as they are.
        static_cast<ui_test::Player&>(p) =
            MakePlayer(name, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
                list.push_back(p.conversation = object.AddComponent<Actor_Conversation>());
                list.push_back(p.health = object.AddComponent<Actor_HealthAndDeath>());
                list.push_back(p.deathReset = object.AddComponent<Actor_DeathReset>());
                list.push_back(p.phone = object.AddComponent<Actor_CellPhone>());
                list.push_back(p.transformation = object.AddComponent<Actor_Transformation>());
                list.push_back(p.teleport = object.AddComponent<Actor_Teleport>());
                list.push_back(p.gameMenu = object.AddComponent<Actor_GameMenu>());
                Actor_GameMenu::Triggers triggers;
                triggers.pauseGame = GameEventTrigger(pauseEvent);
                triggers.gameMenu = GameEventTrigger(menuEvent);
                // A value that matches neither player. The tests expect 0 for the lead player, so
                // a 7 would show that the authored number got through unchanged.
                triggers.gameMenu.ints.push_back({"Player", 7});
                triggers.multiplayerPrompt = GameEventTrigger(promptEvent);
                p.gameMenu->SetTriggers(triggers);
            });
        p.popups = AddWidget<HUD_PopupController>(*p.hud, "Popups");
        return p;
    }

    void PressPause(GatedPlayer& p) {
        Tap(p.character->pause);
        StepFrames(1);  // the menu is asked for one frame later
    }

    GameEventData *pauseEvent = nullptr, *menuEvent = nullptr, *promptEvent = nullptr;
    // Live counters: each pointer leads to a number that goes up with its event, so tests
    // dereference it at the moment of checking.
    const int *pauses = nullptr, *prompts = nullptr;
    std::vector<int> menuIndices;
    GatedPlayer lead;
};

// Looks on both sides of the one-frame delay. Right after the tap nothing has fired; a frame later
// the pause and menu events have each come once.
TEST_F(ActorGameMenuTest, PauseAsksForTheMenuOneFrameLaterWithTheCharacterInputBlocked) {
    Tap(lead.character->pause);
    EXPECT_EQ(*pauses, 0);
    EXPECT_TRUE(menuIndices.empty());
    StepFrames(1);
    EXPECT_EQ(*pauses, 1);
    EXPECT_EQ(menuIndices, std::vector<int>{0}) << "the lead player's index, in place of the authored value";
    // One of the blocked frames is already used up by the time this is read, hence the minus one.
    EXPECT_EQ(lead.input->characterInputDisabledFrames(), Actor_GameMenu::kBlockedFrames - 1);
    EXPECT_TRUE(lead.character->disabled());
    EXPECT_EQ(*prompts, 0);
}

// One reason the menu may not open, set on the lead player and cleared again.
struct HoldCase {
    std::string name;
    // Called with true to set the hold and with false to clear it. Clearing has to leave the
    // player fully able to open the menu, as the test asks CanOpenMenu straight afterwards.
    std::function<void(GatedPlayer&, bool)> hold;
};

class ActorGameMenuHoldTest : public ActorGameMenuTest, public ::testing::WithParamInterface<HoldCase> {};

// The second half proves that the hold, and not some gap in the setup, stopped the first press. A
// final count of 1 also shows that the blocked press was dropped and not saved up for later.
TEST_P(ActorGameMenuHoldTest, WhileSomethingHoldsThePlayerPauseOpensNothingAndOnceItLetsGoItDoes) {
    GetParam().hold(lead, true);
    EXPECT_FALSE(lead.gameMenu->CanOpenMenu());
    PressPause(lead);
    EXPECT_EQ(*pauses, 0);
    EXPECT_TRUE(menuIndices.empty());

    GetParam().hold(lead, false);
    EXPECT_TRUE(lead.gameMenu->CanOpenMenu());
    PressPause(lead);
    EXPECT_EQ(*pauses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ActorGameMenuHoldTest,
    ::testing::Values(
        HoldCase{"Popup",
                 [](GatedPlayer& p, bool on) {
                     // An empty prefab is enough, because what matters is that a popup is on
                     // screen, not what it contains.
                     if (on) {
                         auto* prefab =
                             engine::Assets::Create<engine::Prefab>("Popup", [](engine::GameObject&) {});
                         Corvo::Common::GameEvents::GameEventInfo payload;
                         payload.PutObject("Prefab", prefab);
                         p.popups->ShowPopupReceived(payload);
                         // Remembered so that the release can destroy this very popup.
                         p.popupShown = p.popups->currentPopup();
                     } else {
                         // Destroyed at once, as no frame passes between the release and the
                         // question to CanOpenMenu.
                         engine::DestroyImmediate(p.popupShown);
                     }
                 }},
        HoldCase{"ConversationStoppingGameplay",
                 [](GatedPlayer& p, bool on) { veyran::testing::SetConversing(*p.conversation, on); }},
        HoldCase{"Dead", [](GatedPlayer& p, bool on) { veyran::testing::SetDead(*p.health, on); }},
        HoldCase{"DownedAwaitingRevival",
                 [](GatedPlayer& p, bool on) {
                     // Goes back to false on release, so the arena rule does not outlast the hold.
                     Multiplayer::SetFriendlyFire(on);  // in the versus arena a downed player stays down
                     veyran::testing::SetDowned(*p.deathReset, on);
                 }},
        HoldCase{"SelectionWheelOpen",
                 [](GatedPlayer& p, bool on) {
                     veyran::testing::SetSelectionWheelOpen(*p.transformation, on);
                     // Closing blocks his input for a few frames, so that the press does not also pause.
                     if (!on)
                         engine::Runtime::Current().StepFrames(Actor_Transformation::kWheelInputBlockFrames,
                                                               0.02f);
                 }},
        HoldCase{"Teleporting",
                 [](GatedPlayer& p, bool on) { veyran::testing::SetTeleporting(*p.teleport, on); }},
        HoldCase{"AnyTimeFreeze",
                 [](GatedPlayer& p, bool on) {
                     if (on) {
                         p.freeze = std::make_unique<GameTimeFreeze>("Emergency load");
                         GameTime::AddTimeFreeze(*p.freeze);
                     } else {
                         // Destroying the freeze is what ends it; there is no separate call to
                         // take it off the list.
                         p.freeze.reset();
                     }
                 }},
        HoldCase{"Cutscene", [](GatedPlayer&, bool on) { Cutscenes::SetInCutscene(on); }}),
    veyran::testing::CaseName());

// The counterpart of the ConversationStoppingGameplay hold: a conversation counts only if its type
// stops gameplay, and a MissionQuip does not.
TEST_F(ActorGameMenuTest, ATalkThatLeavesGameplayRunningDoesNotHoldThePauseButton) {
    veyran::testing::StartConversation(*lead.conversation, Conversation::ConversationType::MissionQuip);
    EXPECT_TRUE(lead.gameMenu->CanOpenMenu());
}

class ActorGameMenuTwoPlayerTest : public ActorGameMenuTest {
protected:
    ActorGameMenuTwoPlayerTest() {
        second = MakeGatedPlayer("Dax");
        StepFrames(1);
        // Begun once both players exist and have had a frame.
        Multiplayer::BeginMultiplayer();
    }
    GatedPlayer second;
};

// The prompt count is still 1 at the end, so the lead player's press opens the menu without
// prompting as well.
TEST_F(ActorGameMenuTwoPlayerTest, TheSecondPlayersPressOnlyPromptsAndTheLeadPlayersPressOpens) {
    PressPause(second);
    EXPECT_EQ(*prompts, 1);
    EXPECT_EQ(*pauses, 0);
    EXPECT_TRUE(menuIndices.empty());

    PressPause(lead);
    EXPECT_EQ(*pauses, 1);
    EXPECT_EQ(menuIndices, std::vector<int>{0});
    EXPECT_EQ(*prompts, 1);
}

// The hold is shared: a teleport of one player also silences the other's button. For the second
// player that includes the prompt, not just the menu.
TEST_F(ActorGameMenuTwoPlayerTest, WhenEitherPlayerIsHeldNeitherPressDoesAnything) {
    veyran::testing::StartTeleport(*second.teleport);
    PressPause(lead);
    // Started before the second player's teleport is finished, so there is no gap in which neither
    // player is held.
    veyran::testing::StartTeleport(*lead.teleport);
    veyran::testing::FinishTeleport(*second.teleport);
    // Without the lead player still teleporting, the next press would test nothing about his hold,
    // so the test stops here if he is not.
    ASSERT_TRUE(lead.teleport->teleporting());
    PressPause(second);
    EXPECT_EQ(*pauses, 0);
    EXPECT_EQ(*prompts, 0);
}

}  // namespace
