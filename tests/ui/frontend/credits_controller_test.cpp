/*
 * Plays the credits roll frame by frame in a real runtime and checks its effect on the HUDs, the
 * cutscene flag, the fades and the loaded scenes. SetUp registers BuildCredits as the builder of
 * "CreditsMenu" and loads the menu scenes; RollCredits later makes the transition that runs it.
 * BuildCredits copies the fixture's settings into the controller, so a test must change them
 * before it calls RollCredits. The parameterized tests reuse the same path and measure how long
 * the roll takes with confirm held or not.
 */
#include "ui/frontend/credits_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "foundation/flow/scene_transition.h"
#include "front_end_world.h"
#include "player/actor/actor.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "story/activities/cutscenes.h"
#include "support/printers.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_global.h"

namespace {

using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

constexpr float kSpeed = 5;  // layout units per game second

// The credits as the main menu reaches them: "MainMenu" and "Overworld" give way to "CreditsMenu",
// which holds the panel, the menu action set and the controller with the fixture's settings. A
// player HUD with the global HUD beside it stands in the persistent part of the world, and the
// fixture notes the cutscene flag and the panel's place at the fade to black.
class CreditsControllerTest : public ui_test::FrontEndWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        keyboard = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        GlobalReferences::instance()->keyboardDevice = keyboard;
        // The way back to the menu unloads the credits scene and the panel with it, so the flag
        // and the panel's place are copied at the moment of the fade and the tests compare the
        // copies. The panel is null until BuildCredits has run.
        GameEventManager::AddListener(
            GlobalReferences::instance()->fadeToBlackFastTrigger.gameEventData.Get(),
            [this](const GameEventInfo&) {
                flagAtFade = Cutscenes::inCutscene();
                if (panel) panelAtFade = panel->anchoredPosition().y;
            });
        // The builder captures the fixture and runs only when the scene loads, so it picks up
        // settings a test changes after SetUp.
        runtime->scenes().AddToCatalog("CreditsMenu", [this](engine::Scene&) { BuildCredits(); });
        MakeHUDs();
        SceneTransitionRequest world;
        world.loadScenes = {"MainMenu", "Overworld"};
        world.activeSceneName = "MainMenu";
        SceneTransition::Transition(world);
        StepFrames(3);
    }

    void BuildCredits() {
        engine::CreationBatch batch(engine::Runtime::Current().world());
        engine::GameObject* root = engine::GameObject::Create("Credits");
        input = root->AddComponent<InputSystem_Menu>();
        panel = root->AddComponent<engine::RectTransform>();
        // The x of 7 is there to show that the roll moves the panel vertically only; the first
        // test expects it unchanged.
        panel->SetAnchoredPosition({7, -100});
        controller = root->AddComponent<CreditsController>();
        controller->SetScrollSpeed(kSpeed);
        controller->SetScrollLength(scrollLength);
        controller->SetCreditsScroller(panel);
        controller->SetAllowSkip(allowSkip);
        controller->SetBackToMainMenu(backToMainMenu);
        controller->SetInputSystem(input);
        controller->SetTriggersOnEnd(triggersOnEnd);
    }

    // Both roots are kept across scene loads, because RollCredits unloads the menu scenes and the
    // tests read the two canvases before, during and after the roll.
    void MakeHUDs() {
        engine::GameObject* globalRoot = engine::GameObject::Create("Global HUD");
        engine::DontDestroyOnLoad(*globalRoot);
        auto* global = globalRoot->AddComponent<HUD_Global>();
        global->SetCanvas(globalCanvas = globalRoot->AddComponent<engine::Canvas>());
        engine::GameObject* root = engine::GameObject::Create("HUD");
        engine::DontDestroyOnLoad(*root);
        auto* hud = root->AddComponent<HUD>();
        hud->SetCanvas(hudCanvas = root->AddComponent<engine::Canvas>());
        hud->SetCurrentActor(root->AddComponent<Actor>());
    }

    // The main menu's Credits.
    void RollCredits() {
        SceneTransitionRequest request;
        request.unloadScenes = {"MainMenu", "Overworld"};
        request.loadScenes = {"CreditsMenu"};
        SceneTransition::Transition(request);
        // Steps until BuildCredits has set the controller, however many frames the load takes, but
        // gives up after 50 (one second at the default delta) so that a load that does not happen
        // ends in a failed assertion rather than an endless loop.
        for (int guard = 0; guard < 50 && !controller; ++guard) StepFrames(1);
        ASSERT_NE(controller, nullptr);
        StepFrames(1);  // its start
    }
    void Hold(bool held) { input->confirm.UpdateButton(held); }

    // Seconds of roll at normal speed, not a distance: 4 at a speed of 5 carries the panel 20
    // units, from -100 to -80.
    float scrollLength = 4;
    bool allowSkip = true;
    bool backToMainMenu = true;
    Corvo::Common::GameEvents::GameEventTriggerList triggersOnEnd;

    Corvo::Common::Input::InputDeviceData* keyboard = nullptr;
    engine::Canvas* hudCanvas = nullptr;
    engine::Canvas* globalCanvas = nullptr;
    InputSystem_Menu* input = nullptr;
    engine::RectTransform* panel = nullptr;
    CreditsController* controller = nullptr;
    // Starts true, so the expectation that it is false at the fade can pass only if the listener
    // ran and found the flag down.
    bool flagAtFade = true;
    float panelAtFade = 0;
};

TEST_F(CreditsControllerTest, TheRollHidesTheHudsHoldsGameplayAndThenBringsTheMenuBackBehindAFade) {
    RollCredits();
    EXPECT_EQ(input->deviceIndexPair().inputDeviceData.Get(), keyboard);
    EXPECT_FALSE(hudCanvas->enabled());
    EXPECT_FALSE(globalCanvas->enabled());

    StepSeconds(2);
    EXPECT_TRUE(Cutscenes::inCutscene());
    EXPECT_TRUE(controller->scrolling());
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 7);
    // The place is worked out from the controller's own timer instead of the two seconds stepped,
    // so frames spent before the roll began do not shift the expected value.
    EXPECT_NEAR(panel->anchoredPosition().y, -100 + kSpeed * controller->timer(), 1e-3f);
    EXPECT_EQ(fadesToBlack, 0);

    while (Cutscenes::inCutscene() && engine::Time::unscaledTime() < 10) StepFrames(1);
    // Taken in real time to match fadeToBlackAt. The loop sees the end of the roll only at a frame
    // boundary, which is why the delay to the fade is compared with a margin of two frames.
    const float rollEnd = engine::Time::unscaledTime();
    EXPECT_FALSE(controller->scrolling());
    EXPECT_EQ(fadesToBlack, 0) << "the fade waits a quarter of a second after the roll";
    StepSeconds(0.3f);
    ASSERT_EQ(fadesToBlack, 1);
    EXPECT_NEAR(fadeToBlackAt - rollEnd, CreditsController::kFadeStepSeconds, 2 * kFrame);
    EXPECT_FALSE(flagAtFade) << "gameplay is let go before the screen goes black";
    // The expected place is -100 + 5 * 4 = -80, give or take the 0.1 units that one frame covers.
    EXPECT_NEAR(panelAtFade, -100 + kSpeed * 4, kSpeed * kFrame);
    EXPECT_FALSE(hudCanvas->enabled()) << "the HUDs come back only after the fade";

    StepSeconds(1);
    EXPECT_TRUE(hudCanvas->enabled());
    EXPECT_TRUE(globalCanvas->enabled());
    EXPECT_FALSE(Loaded("CreditsMenu"));
    EXPECT_TRUE(Loaded("MainMenu"));
    EXPECT_TRUE(Loaded("Overworld"));
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_FALSE(SceneTransition::transitioning());
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CreditsControllerTest, WithoutTheWayBackTheEndTriggersRunAndTheScenesStay) {
    auto* ended = engine::Assets::Create<GameEventData>("CreditsEnded");
    int ends = 0;
    GameEventManager::AddListener(ended, [&ends](const GameEventInfo&) { ++ends; });
    backToMainMenu = false;
    // One event in two triggers, the second half a second late, lets a single counter show both
    // that the list is run and that its delays are kept.
    triggersOnEnd = {GameEventTrigger(ended), GameEventTrigger(ended, 0.5f)};
    RollCredits();
    // Counted from the end of RollCredits, nothing has been sent at 4.5 s although the roll itself
    // lasts 4; the first send comes by 4.7 s and the delayed one by 5.2 s.
    StepSeconds(4.5f);
    EXPECT_EQ(ends, 0);
    StepSeconds(0.2f);
    EXPECT_TRUE(controller->finished());
    EXPECT_EQ(ends, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(ends, 2) << "the list keeps its own delays";
    EXPECT_TRUE(Loaded("CreditsMenu"));
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_TRUE(hudCanvas->enabled());
    EXPECT_FALSE(Cutscenes::inCutscene());
}

TEST_F(CreditsControllerTest, NoLengthEndsTheRollAtOnce) {
    scrollLength = 0;
    RollCredits();
    StepSeconds(1);
    EXPECT_EQ(fadesToBlack, 1);
    // With no length the panel does not move at all, so it still stands at its starting -100 when
    // the screen fades.
    EXPECT_FLOAT_EQ(panelAtFade, -100);
    EXPECT_TRUE(Loaded("MainMenu"));
}

// Confirm held for the first `heldSeconds` of game time of the roll (-1: throughout).
struct SkipCase {
    std::string name;
    bool allowSkip;
    float heldSeconds;
    // Expected game time from the start of the roll to its end, whatever the speed along the way.
    float rollSeconds;
};
using veyran::testing::PrintTo;

class CreditsSkipTest : public CreditsControllerTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(CreditsSkipTest, HoldingConfirmRunsTheRollTenTimesAsFastOverTheSameDistance) {
    const SkipCase& c = GetParam();
    scrollLength = 60;
    allowSkip = c.allowSkip;
    RollCredits();
    // The clock must start when the roll does, so this waits for the cutscene flag before reading
    // the game time.
    for (int guard = 0; guard < 10 && !Cutscenes::inCutscene(); ++guard) StepFrames(1);
    const float start = engine::Time::time();
    // Both -1 and a positive time press confirm here; only a positive one is let go again in the
    // loop, so -1 stays held to the end.
    Hold(c.heldSeconds != 0);
    float rolled = 0;
    // The limit of 70 lies above the longest expected roll of 60, so a roll that does not end
    // fails the comparison below instead of hanging.
    while (Cutscenes::inCutscene() && rolled < 70) {
        // Half a frame of slack absorbs rounding in the summed time. If 3 s were read as slightly
        // less, confirm would stay down one frame longer and skip an extra 0.18 s of roll, far
        // outside the 0.03 s allowed below.
        if (c.heldSeconds > 0 && rolled >= c.heldSeconds - kFrame / 2) Hold(false);
        StepFrames(1);
        rolled = engine::Time::time() - start;
    }
    EXPECT_NEAR(rolled, c.rollSeconds, 1.5f * kFrame);
    StepSeconds(0.5f);
    // The distance is the same in each case, -100 + 5 * 60 = 200. The margin is one frame at
    // skipping speed, 5 * 0.02 * 10 = 1 unit, since the last frame may be a fast one.
    EXPECT_NEAR(panelAtFade, -100 + kSpeed * 60, kSpeed * kFrame * CreditsController::kSkipFactor);
}

// For a length of 60, ten times the speed gives 60 / 10 = 6 s. Holding for 3 s covers 30 s of the
// roll and leaves 30 at normal speed, 33 in all.
INSTANTIATE_TEST_SUITE_P(Credits, CreditsSkipTest,
                         ::testing::Values(SkipCase{"HeldThroughout", true, -1, 6},
                                           SkipCase{"NeverHeld", true, 0, 60},
                                           SkipCase{"HeldWhereSkippingIsNotAllowed", false, -1, 60},
                                           SkipCase{"HeldForThreeSecondsThenLetGo", true, 3, 3 + (60 - 30)}),
                         veyran::testing::CaseName());

}  // namespace
