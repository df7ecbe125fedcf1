/*
 * Plays the return from a running game to the main menu and compares the recorded steps with the
 * expected order. The constructor registers the scenes, wires recorders to scene loading, to the
 * fade and menu triggers and to the quit event, and then boots into the splash screen. StartGame
 * moves on to a game in progress, SendQuit raises the game event that asks for the return, and
 * StepUntil runs frames until the final fade-in is recorded. Each test thus follows the whole
 * chain from request to finished menu.
 */
#include "foundation/flow/quitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "support/gameplay_states.h"
#include "support/runtime_fixture.h"
#include "ui/frontend/main_menu.h"
#include "ui/menus/game_menu.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

// A game in progress: "Game", "GameMenu" (with the menu open) and the world scene "Overworld" are
// loaded, the splash screen is over, and the fade and menu presets of the global references are
// wired to events that record what happens, with the real time and the active scene of each step.
class QuittingTest : public veyran::testing::RuntimeTest {
protected:
    struct Step {
        std::string what;
        double realTime;
        std::string activeScene;
    };

    QuittingTest() {
        for (const char* name : {"Master", "Splash", "MainMenu", "Overworld", "Game", "Cinematic"})
            scenes().AddToCatalog(name, [](engine::Scene&) {});
        // This scene needs content: its GameMenu component is what makes GameMenu::open() true in
        // StartGame.
        scenes().AddToCatalog(
            "GameMenu", [](engine::Scene&) { engine::GameObject::Create("Menu")->AddComponent<GameMenu>(); });
        // Scene changes are logged with a sign, "+" for loaded and "-" for unloaded, so they share
        // one ordered list with the named events.
        scenes().AddLoadedListener(
            [this](engine::Scene& scene, engine::LoadSceneMode) { Record("+" + scene.name()); });
        scenes().AddUnloadedListener([this](const std::string& name) { Record("-" + name); });

        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->quitToMainMenuEvent = engine::Assets::Create<GameEventData>("QuitToMainMenu");
        Wire(globals->fadeToBlackFastTrigger, "fadeOut");
        Wire(globals->fadeFromBlackFastTrigger, "fadeIn");
        Wire(globals->closeGameMenuTrigger, "closeMenu");
        Quitting::quitToMenuEvent().AddListener([this] { Record("quitToMenu"); });

        runtime->Boot("Splash");  // every start-up hook, the return's and the managers' among them
        StepUntil([] { return !SceneTransition::transitioning(); });  // the fade overlay's scene
        // Drops what the boot recorded, so a test's list starts empty.
        steps.clear();
    }

    // An ASSERT that fails in here ends this helper but not the test that called it. The splash
    // screen has to be unloaded, since a quit asked for during it starts no return.
    void StartGame() {
        SceneTransitionRequest request;
        request.unloadScenes = {"Splash"};
        request.loadScenes = {"Game", "GameMenu"};
        request.activeSceneName = "Game";
        SceneTransition::Transition(std::move(request));
        StepUntil([] { return !SceneTransition::transitioning(); });
        veyran::testing::ChangeWorldScene("Overworld");
        ASSERT_TRUE(Quitting::canQuit());
        ASSERT_TRUE(GameMenu::open());
        steps.clear();
    }

    void SendQuit(bool titleScreenFlag, bool titleScreen = false) {
        GameEventInfo payload;
        // Without titleScreenFlag the payload stays empty, which is a different request from one
        // that carries the flag as false.
        if (titleScreenFlag) payload.PutBool("titleScreen", titleScreen);
        GameEventManager::Invoke(globals->quitToMainMenuEvent.Get(), payload);
    }

    template <class F>
    void StepUntil(F done, int limit = 500) {
        // The condition is checked before each step, so one that already holds costs no frame.
        for (int i = 0; i < limit && !done(); ++i) StepFrames(1);
        ASSERT_TRUE(done()) << "not reached within " << limit << " frames";
    }
    // Looks at the newest step alone, so it turns false again as soon as anything is recorded
    // after the fade-in.
    bool Returned() const { return !steps.empty() && steps.back().what == "fadeIn"; }

    std::vector<std::string> Order() const {
        std::vector<std::string> order;
        for (const Step& step : steps) order.push_back(step.what);
        return order;
    }
    const Step& Find(const std::string& what) const {
        for (const Step& step : steps)
            if (step.what == what) return step;
        // Static, so the returned reference outlives the call. Its time of -1 and empty scene name
        // stand for a step that was not recorded.
        static const Step none{"(missing)", -1, ""};
        return none;
    }
    int Count(const std::string& what) const {
        int count = 0;
        for (const Step& step : steps) count += step.what == what;
        return count;
    }

    engine::SceneManager& scenes() { return runtime->scenes(); }
    void Record(std::string what) {
        engine::Scene* active = scenes().activeScene();
        // Uses unscaled time, which runs on when the time scale is 0, and an empty name when no
        // scene is active.
        steps.push_back({std::move(what), engine::Time::state().unscaledTime, active ? active->name() : ""});
    }
    void Wire(GameEventTrigger& trigger, std::string name) {
        trigger = GameEventTrigger(engine::Assets::Create<GameEventData>(name));
        // The closure copies the name, because the parameter is gone by the time the event is
        // raised.
        GameEventManager::AddListener(trigger.gameEventData.Get(),
                                      [this, name](const GameEventInfo&) { Record(name); });
    }
    GlobalReferences* globals = nullptr;
    std::vector<Step> steps;
};

TEST_F(QuittingTest, ReturnFadesClosesUnloadsTheWorldThenTheGameAndLoadsTheMenu) {
    StartGame();
    // Set to true first, so the check below can tell that a quit without the flag leaves it alone.
    MainMenu::SetHasLoaded(true);
    SendQuit(false);
    StepUntil([this] { return Returned(); });

    // The world scene goes before the two game scenes and is loaded again after the menu.
    EXPECT_EQ(Order(), (std::vector<std::string>{"fadeOut", "closeMenu", "-Overworld", "-Game", "-GameMenu",
                                                 "+MainMenu", "+Overworld", "quitToMenu", "fadeIn"}));
    // At least half a second of real time lies between the fade and closing the menu. The 1e-6
    // allows for rounding in the summed frame times.
    EXPECT_GE(Find("closeMenu").realTime - Find("fadeOut").realTime, 0.5 - 1e-6);
    EXPECT_GE(Find("fadeIn").realTime - Find("quitToMenu").realTime, 0.25 - 1e-6);
    EXPECT_EQ(Find("quitToMenu").activeScene, "MainMenu");
    EXPECT_TRUE(MainMenu::hasLoaded());  // no "titleScreen" flag: the menu opens at its menu page
    EXPECT_FALSE(GameMenu::open());
    EXPECT_FALSE(Quitting::returning());
}

TEST_F(QuittingTest, ManagersForgetTheGameWhenTheMenuIsBack) {
    StartGame();
    CustomValues::SetCustomValue("Story.Chapter", 3);
    SendQuit(false);
    // Stops as soon as the managers have been told, without waiting for the fade-in.
    StepUntil([this] { return Count("quitToMenu") == 1; });

    // A missing key also reads as 0, so the next check makes sure that nothing at all is stored.
    EXPECT_EQ(CustomValues::GetCustomValue("Story.Chapter"), 0);
    EXPECT_TRUE(CustomValues::values().empty());
}

TEST_F(QuittingTest, ReturnRunsWhileGameTimeIsFrozen) {
    StartGame();
    // At scale 0 a wait in game time would never end, so the waits of the return must run on real
    // time.
    engine::Time::SetTimeScale(0);
    SendQuit(false);
    StepUntil([this] { return Returned(); });

    EXPECT_EQ(Count("quitToMenu"), 1);
}

TEST_F(QuittingTest, QuitDuringTheSplashScreenOnlyAppliesTheTitleScreenFlag) {
    MainMenu::SetHasLoaded(true);
    SendQuit(true, true);
    // Much longer than the half second before the menu is closed, so a return started by mistake
    // would have left steps.
    StepSeconds(3);

    EXPECT_FALSE(MainMenu::hasLoaded());
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(Quitting::returning());
    EXPECT_NE(scenes().GetSceneByName("Splash"), nullptr);
}

TEST_F(QuittingTest, TitleScreenFlagMakesTheNextMenuOpenAtItsTitleScreen) {
    StartGame();
    MainMenu::SetHasLoaded(true);
    SendQuit(true, true);
    // Checked before any frame runs: the flag takes effect when the event is raised, not at the
    // end of the return.
    EXPECT_FALSE(MainMenu::hasLoaded());
    StepUntil([this] { return Returned(); });
}

TEST_F(QuittingTest, QuitAskedAgainDuringAReturnIsIgnoredSoManagersAreToldOnce) {
    StartGame();
    SendQuit(false);
    SendQuit(false);
    // Gets past the half-second fade, so the third request meets the return at a later stage than
    // the second did.
    StepSeconds(0.6f);
    SendQuit(false);
    StepUntil([this] { return Returned(); });
    // Leaves time for a second return that was merely put off to show itself.
    StepSeconds(1);

    EXPECT_EQ(Count("fadeOut"), 1);
    EXPECT_EQ(Count("quitToMenu"), 1);
    // Three requests were made; the first started the return and the other two were each answered
    // with a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "a return to the main menu is already running"), 2);

    SendQuit(false);  // the first return has ended: a new one runs
    // Without this, the fade-in of the first return would still be the newest step and the wait
    // below could end at once.
    steps.clear();
    StepUntil([this] { return Returned(); });
    EXPECT_EQ(Count("quitToMenu"), 1);
}

TEST_F(QuittingTest, ReturnWaitsForTheTransitionUnderWayAndUnloadsWhatItLoaded) {
    StartGame();
    scenes().SetOperationFrames(40);  // the cinematic is still loading when the menu is closed
    SceneTransitionRequest cinematic;
    cinematic.loadScenes = {"Cinematic"};
    // Started before the quit, so the return finds a transition already running.
    SceneTransition::Transition(std::move(cinematic));
    SendQuit(false);
    // Scene operations now take 40 frames each, hence the higher limit.
    StepUntil([this] { return Returned(); }, 2000);

    // "+Cinematic" comes after "closeMenu" and the scene is still unloaded, so the list of scenes
    // to unload must be drawn up after the wait, not when the quit is asked for.
    EXPECT_EQ(Order(), (std::vector<std::string>{"fadeOut", "closeMenu", "+Cinematic", "-Overworld", "-Game",
                                                 "-GameMenu", "-Cinematic", "+MainMenu", "+Overworld",
                                                 "quitToMenu", "fadeIn"}));
}

}  // namespace
