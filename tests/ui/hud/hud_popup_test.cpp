/*
 * Covers message and question popups as a player meets them, from the request event through input
 * delay, answer and closing to the release of time, HUD and character. Show sends a template to
 * the controller, which makes one popup at a time and hands it the player's actor; taps on the
 * player's menu buttons answer it, and counters on the exit events record the result. An open
 * popup freezes game time, so waits are stepped in real seconds. A tap has to come after the
 * delay, about 0.3 s for a message and 0.4 s for a question, and the popup leaves half a second
 * after its answer.
 */
#include "ui/hud/hud_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui_world.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas_group.h"
#include "foundation/flow/game_time.h"
#include "progression/platform/platform.h"
#include "progression/platform/switch/platform_suspension_switch.h"
#include "support/printers.h"
#include "ui/hud/hud_choice_popup.h"
#include "ui/hud/hud_popup_controller.h"
#include "ui/menus/game_menu.h"

namespace {

using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformSuspension_Switch;
using veyran::testing::PrintTo;

constexpr const char* kCloseSound = "event:/UI/PopupClose";

// Tags of the freezes now in force, in the order GameTime holds them. Comparing the whole list
// with {"Popup"} also catches a second freeze, which a plain TimeFrozen check would miss.
std::vector<std::string> FreezeTags() {
    std::vector<std::string> tags;
    for (const GameTimeFreeze* freeze : GameTime::timeFreezes()) tags.push_back(freeze->tag());
    return tags;
}

// The lead player's HUD with a popup controller, the platform's suspension in the registry, and two
// templates: a one-button message with two buttons and a yes/no question, each reporting its answer
// through a game event.
class PopupTest : public ui_test::UIWorld {
protected:
    PopupTest() {
        // Gives the close sound an entry in the catalog, so the instances started for this path
        // can be counted later.
        engine::Audio::LoadCatalog({.events = {{.path = kCloseSound, .lengthMs = 300}}});
        Platform::SetSuspension(std::make_unique<PlatformSuspension_Switch>());
        showPopup = Event("ShowPopup");
        platformResumed = Event("PlatformResumed");
        ok = Event("PopupOK");
        yes = Event("ChoiceYes");
        no = Event("ChoiceNo");
        oks = Count(ok);
        yeses = Count(yes);
        nos = Count(no);

        player = MakePlayer("Jory");
        popupParent = engine::GameObject::Create("Popups");
        popupParent->transform().SetParent(&player.hud->transform(), false);
        // The callback hands the controller its popup parent and both events before the frame in
        // which the HUD starts.
        controller =
            AddWidget<HUD_PopupController>(*player.hud, "PopupController", [this](HUD_PopupController& c) {
                c.SetParent(&popupParent->transform());
                c.SetShowPopupEvent(showPopup);
                c.SetPlatformResumedEvent(platformResumed);
            });
        StepFrames(1);  // the HUD starts

        // The lambda builds the popup's object tree each time the template is instantiated, so
        // every popup gets its own animator, buttons and exit triggers.
        message = engine::Assets::Create<engine::Prefab>("MessagePopup", [this](engine::GameObject& root) {
            HUD_Popup::Layout layout;
            layout.animator = root.AddComponent<engine::Animator>();
            layout.eventsOnExit = {GameEventTrigger(ok)};
            // The CanvasGroups sit on child objects and the root has none, so ButtonAlphas returns
            // two values for this template and one for the question.
            for (const char* name : {"OK", "Frame"}) {
                engine::GameObject* button = engine::GameObject::Create(name);
                button->transform().SetParent(&root.transform(), false);
                layout.buttons.push_back(button->AddComponent<engine::CanvasGroup>());
            }
            layout.buttons.push_back(nullptr);  // an unset entry is skipped
            layout.closedSound = root.AddComponent<engine::AudioEmitter>();
            layout.closedSound->eventPath = kCloseSound;
            root.AddComponent<HUD_Popup>()->SetLayout(layout);
        });
        question = engine::Assets::Create<engine::Prefab>("QuestionPopup", [this](engine::GameObject& root) {
            HUD_ChoicePopup::Layout layout;
            layout.animator = root.AddComponent<engine::Animator>();
            // Read when the question is instantiated, not when the template is created. A test can
            // therefore set usePlayer2Input after this constructor has run, as long as it does so
            // before Show.
            layout.usePlayer2Input = usePlayer2Input;
            layout.eventsOnYes = {GameEventTrigger(yes)};
            layout.eventsOnNo = {GameEventTrigger(no)};
            engine::GameObject* button = engine::GameObject::Create("Yes");
            button->transform().SetParent(&root.transform(), false);
            layout.buttons.push_back(button->AddComponent<engine::CanvasGroup>());
            root.AddComponent<HUD_ChoicePopup>()->SetLayout(layout);
        });
    }

    // "Prefab" is the payload key under which the controller looks for the template. A payload
    // without it makes no popup.
    void Show(engine::Prefab* prefab) {
        GameEventInfo payload;
        payload.PutObject("Prefab", prefab);
        GameEventManager::Invoke(showPopup, payload);
    }
    // Null when no popup is up or when the one that is up has no HUD_Popup component, so tests
    // check the result before relying on it.
    HUD_Popup* Message() const {
        engine::GameObject* popup = controller->currentPopup();
        return popup ? popup->GetComponent<HUD_Popup>() : nullptr;
    }
    HUD_ChoicePopup* Question() const {
        engine::GameObject* popup = controller->currentPopup();
        return popup ? popup->GetComponent<HUD_ChoicePopup>() : nullptr;
    }
    // Needs a popup to be up, since the current popup is used without a null check.
    std::vector<float> ButtonAlphas() const {
        std::vector<float> alphas;
        std::vector<engine::CanvasGroup*> groups;
        controller->currentPopup()->GetComponentsInChildren<engine::CanvasGroup>(groups);
        for (const engine::CanvasGroup* group : groups) alphas.push_back(group->alpha());
        return alphas;
    }

    GameEventData *showPopup = nullptr, *platformResumed = nullptr, *ok = nullptr, *yes = nullptr,
                  *no = nullptr;
    // Each points at a running count of its event, so a test reads the current value through the
    // pointer at any moment.
    const int *oks = nullptr, *yeses = nullptr, *nos = nullptr;
    ui_test::Player player;
    engine::GameObject* popupParent = nullptr;
    HUD_PopupController* controller = nullptr;
    engine::Prefab* message = nullptr;
    engine::Prefab* question = nullptr;
    bool usePlayer2Input = false;
};

// Follows one message through its whole life. The freeze, the hidden HUD canvas and the Appear
// trigger are there as soon as Show returns, while the block on character input is checked after a
// frame has run.
TEST_F(PopupTest, AMessageFreezesTimeHidesTheHUDAndBlocksTheCharacterUntilItIsConfirmedAndGone) {
    Show(message);
    HUD_Popup* popup = Message();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(&popup->transform().parent()->gameObject(), popupParent);
    EXPECT_EQ(HUD::currentPopup(), controller->currentPopup());
    EXPECT_EQ(popup->parentActor(), player.actor);
    EXPECT_EQ(FreezeTags(), std::vector<std::string>{"Popup"});
    EXPECT_FALSE(player.canvas->enabled());
    EXPECT_TRUE(controller->currentPopup()->GetComponent<engine::Animator>()->GetTrigger("Appear"));

    StepFrames(1);
    EXPECT_GT(player.input->characterInputDisabledFrames(), 0);
    EXPECT_TRUE(player.character->disabled());

    // Half a second after the confirmation the popup goes, and only then does time run again.
    StepRealSeconds(0.3f);
    Tap(player.menu->confirm);
    EXPECT_EQ(*oks, 1) << "the answer reaches whoever listens to the exit triggers";
    EXPECT_TRUE(controller->currentPopup()->GetComponent<engine::Animator>()->GetTrigger("Disappear"));
    // 0.4 s after the confirmation is short of the half second, so popup and freeze must both
    // still be there. Another 0.2 s makes 0.6 s and both are gone.
    StepRealSeconds(0.4f);
    EXPECT_TRUE(controller->popupPresent());
    EXPECT_EQ(FreezeTags(), std::vector<std::string>{"Popup"});
    StepRealSeconds(0.2f);
    EXPECT_FALSE(controller->popupPresent());
    EXPECT_EQ(HUD::currentPopup(), nullptr);
    EXPECT_FALSE(GameTime::TimeFrozen());
    EXPECT_TRUE(player.canvas->enabled());
    // One instance after the whole closing: the sound is started once, not on every frame of it.
    EXPECT_EQ(engine::Audio::InstancesOf(kCloseSound).size(), 1u);

    // Tapping again changes nothing: the popup is gone and answered once.
    Tap(player.menu->confirm);
    EXPECT_EQ(*oks, 1);
}

// The delay keeps a press meant for the game from answering a popup that has just appeared. The
// tap at 0.06 s does nothing; after 0.25 s more, at about 0.31 s, the buttons are at full alpha
// and the same tap counts.
TEST_F(PopupTest, ConfirmDuringTheInputDelayIsIgnoredWhileTheButtonsAreDimmed) {
    Show(message);
    EXPECT_EQ(ButtonAlphas(),
              (std::vector<float>{HUD_Popup::kDimmedButtonAlpha, HUD_Popup::kDimmedButtonAlpha}));
    StepFrames(2);
    Tap(player.menu->confirm);  // 0.06 s in
    EXPECT_EQ(*oks, 0);
    EXPECT_FALSE(Message()->selectionMade());

    StepRealSeconds(0.25f);
    EXPECT_EQ(ButtonAlphas(), (std::vector<float>{1, 1}));
    Tap(player.menu->confirm);
    EXPECT_EQ(*oks, 1);
}

// Requests made while a popup is up are not queued either. Once the first popup has gone, none of
// the two dropped requests brings up another.
TEST_F(PopupTest, ASecondRequestWhileAPopupIsUpIsDroppedAndTheNextOneAfterItWorks) {
    Show(message);
    engine::GameObject* first = controller->currentPopup();
    Show(question);
    Show(message);
    EXPECT_EQ(controller->currentPopup(), first);
    EXPECT_EQ(popupParent->transform().childCount(), 1);

    GameEventInfo noTemplate;
    StepRealSeconds(0.3f);
    Tap(player.menu->confirm);
    StepRealSeconds(0.6f);
    // Sent after the first popup has closed, so the empty payload alone explains why nothing
    // appears.
    GameEventManager::Invoke(showPopup, noTemplate);  // nothing to make
    EXPECT_FALSE(controller->popupPresent());

    Show(question);
    ASSERT_NE(Question(), nullptr);
    // Still a single tag: the first popup gave its freeze back before this one took its own.
    EXPECT_EQ(FreezeTags(), std::vector<std::string>{"Popup"});
}

// The suspension reaches the popup through the controller. The way back is the platformResumed
// event, which the test raises itself; until then confirm is ignored even though the input delay
// is over.
TEST_F(PopupTest, ASuspendedPopupIgnoresConfirmUntilThePlatformResumesTheGame) {
    Show(message);
    StepRealSeconds(0.3f);
    Platform::suspension()->ControllerDisconnected();
    EXPECT_FALSE(Message()->canInteract());
    Tap(player.menu->confirm);
    EXPECT_EQ(*oks, 0);

    GameEventManager::Invoke(platformResumed, GameEventInfo{});
    Tap(player.menu->confirm);
    EXPECT_EQ(*oks, 1);
}

TEST_F(PopupTest, APopupThatMayNotBeSuspendedKeepsTakingInputThroughASuspension) {
    // Made without the controller, which always decides for itself whether a popup may be
    // suspended. The controller does not know this popup, so Message() cannot find it and the
    // object is kept here.
    engine::GameObject* object =
        engine::Instantiate(*message, {}, engine::math::Identity(), &popupParent->transform());
    // The false marks the popup as one that may not be suspended. Both the platform's suspension
    // and the direct Suspend call below must then leave it answerable.
    object->GetComponent<HUD_Popup>()->Initialize(player.actor, false);
    StepRealSeconds(0.3f);
    Platform::suspension()->GameSuspended();
    object->GetComponent<HUD_Popup>()->Suspend();  // as the controller would, had it made this one
    Tap(player.menu->confirm);
    EXPECT_EQ(*oks, 1);
}

// A closing message normally shows the HUD again. With the pause menu opened in the meantime the
// canvas has to stay off, or the HUD would be drawn along with the menu.
TEST_F(PopupTest, APopupClosingOverThePauseMenuLeavesTheHUDHidden) {
    Show(message);
    engine::GameObject::Create("GameMenu")->AddComponent<GameMenu>();
    ASSERT_TRUE(GameMenu::open());
    StepRealSeconds(0.3f);
    Tap(player.menu->confirm);
    StepRealSeconds(0.6f);
    ASSERT_FALSE(controller->popupPresent());
    EXPECT_FALSE(player.canvas->enabled());
}

// One way to answer a question, with the number of yes and no events it should raise.
struct AnswerCase {
    std::string name;
    bool confirm;  // else back
    int yes, no;
};

class ChoicePopupTest : public PopupTest, public ::testing::WithParamInterface<AnswerCase> {
protected:
    // The button under test on the given player's menu, so that one test body can tap it for the
    // lead player or for the second.
    Corvo::Common::Input::InputButton& Button(const ui_test::Player& p) const {
        return GetParam().confirm ? p.menu->confirm : p.menu->back;
    }
};

// A question differs from a message in that the HUD stays visible and the buttons start at alpha 0
// instead of dimmed. The tap at about 0.2 s is too early; the one at about 0.4 s counts although
// the buttons are still fading in.
TEST_P(ChoicePopupTest, TheAnswerReachesTheCallerOnceTheDelayIsOverAndTheHUDStaysShown) {
    Show(question);
    ASSERT_NE(Question(), nullptr);
    EXPECT_TRUE(player.canvas->enabled());
    EXPECT_EQ(FreezeTags(), std::vector<std::string>{"Popup"});
    EXPECT_EQ(ButtonAlphas(), std::vector<float>{0});

    StepRealSeconds(0.2f);
    Tap(Button(player));
    EXPECT_EQ(*yeses + *nos, 0);
    StepRealSeconds(0.2f);
    EXPECT_GT(ButtonAlphas()[0], 0);
    EXPECT_LT(ButtonAlphas()[0], 1) << "the buttons fade in over a third of a second";
    Tap(Button(player));
    // Whichever button the case uses, one of these two taps is the opposite answer. Neither it nor
    // the repeat may change the counts.
    Tap(player.menu->confirm);
    Tap(player.menu->back);  // one answer only
    EXPECT_EQ(*yeses, GetParam().yes);
    EXPECT_EQ(*nos, GetParam().no);

    StepRealSeconds(0.5f);
    EXPECT_FALSE(controller->popupPresent());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

// Ownership and input are separate: the popup still belongs to the lead player's actor, but only
// the second player's buttons answer it. The flag is set before Show because the template reads it
// while building.
TEST_P(ChoicePopupTest, WithTheSecondPlayersInputOnlyHisButtonsAnswer) {
    usePlayer2Input = true;
    ui_test::Player second = MakePlayer("Dax");
    StepFrames(1);
    ASSERT_EQ(Actor_Player::players().size(), 2u);
    Show(question);
    EXPECT_EQ(Question()->parentActor(), player.actor);
    StepRealSeconds(0.4f);
    Tap(Button(player));
    EXPECT_EQ(*yeses + *nos, 0);
    Tap(Button(second));
    EXPECT_EQ(*yeses, GetParam().yes);
    EXPECT_EQ(*nos, GetParam().no);
}

// Confirm must give one yes and no no; back must give the reverse.
INSTANTIATE_TEST_SUITE_P(Answers, ChoicePopupTest,
                         ::testing::Values(AnswerCase{"ConfirmSaysYes", true, 1, 0},
                                           AnswerCase{"BackSaysNo", false, 0, 1}),
                         veyran::testing::CaseName());

TEST_F(PopupTest, ASuspendedQuestionTakesNoAnswerUntilResumed) {
    Show(question);
    // Past the input delay, so the suspension is what makes the next tap fail.
    StepRealSeconds(0.4f);
    Platform::suspension()->Suspend();
    Tap(player.menu->confirm);
    EXPECT_EQ(*yeses, 0);
    GameEventManager::Invoke(platformResumed, GameEventInfo{});
    Tap(player.menu->confirm);
    EXPECT_EQ(*yeses, 1);
}

}  // namespace
