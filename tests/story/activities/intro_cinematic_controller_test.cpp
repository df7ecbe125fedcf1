/*
 * Plays the intro cinematic from the scene transition that loads it to the arrival in the "Game"
 * scene. StartIntro queues the transition, whose scene callback builds the timeline, input and
 * controller, and it notes the start time that PlayTo measures from, so it has to come before
 * PlayTo. The tests then move real time on, press confirm or let the timeline run out, and watch
 * videoOver, the fade counts, the LOD distance modifier and the loaded scenes. That modifier marks
 * the moment when the closing second has passed.
 */
#include "story/activities/intro_cinematic_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/media/timeline_player.h"
#include "engine/media/timelines.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_menu.h"
#include "progression/application_config_data.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/options/quality.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;
using engine::LogLevel;
using veyran::testing::PrintTo;

// The intro as a new game reaches it: "Cinematic" and "Overworld" come in through the scene queue,
// the intro scene holding its timeline, its menu action set and the controller; "Game" is empty.
// The fades are counted; confirm is written straight into the action set.
class IntroCinematicTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        auto* toBlack = engine::Assets::Create<GameEventData>("FadeToBlack");
        auto* fromBlack = engine::Assets::Create<GameEventData>("FadeFromBlack");
        globals->fadeToBlackTrigger = Corvo::Common::GameEvents::GameEventTrigger(toBlack);
        globals->fadeFromBlackTrigger = Corvo::Common::GameEvents::GameEventTrigger(fromBlack);
        GameEventManager::AddListener(toBlack, [this](const GameEventInfo&) { ++fadesToBlack; });
        GameEventManager::AddListener(fromBlack, [this](const GameEventInfo&) { ++fadesFromBlack; });
        // The callback runs when the scene loads, not here, so `intro`, `timeline` and `input`
        // stay null until the transition has brought the scene in.
        runtime->scenes().AddToCatalog("Cinematic", [this](engine::Scene&) { BuildIntro(); });
        for (const char* name : {"Overworld", "Game"})
            runtime->scenes().AddToCatalog(name, [](engine::Scene&) {});
        // Starts from a value other than 0, so that the controller's later change to 0 can be
        // seen.
        Quality::SetLodDistanceModifier(40);
    }
    void BuildIntro() {
        // The batch lives until the function returns, so it spans both the creation of the
        // components and the calls that hand the director and the input system to the controller.
        engine::CreationBatch batch(engine::Runtime::Current().world());
        engine::GameObject* root = engine::GameObject::Create("Intro");
        timeline = root->AddComponent<engine::TimelinePlayer>();
        timeline->SetTimeline("Intro");
        input = root->AddComponent<InputSystem_Menu>();
        intro = root->AddComponent<IntroCinematicController>();
        intro->SetPlayableDirector(timeline);
        intro->SetInputSystem(input);
    }
    // As the main menu's New Game leaves for the intro; returns once the intro runs.
    void StartIntro(double timelineSeconds) {
        // A negative length catalogues nothing, while the player still asks for "Intro" by name.
        // Otherwise the entry has to be in the catalog before the scene callback looks it up.
        if (timelineSeconds >= 0) engine::Timelines::Add({"Intro", timelineSeconds});
        SceneTransitionRequest request;
        request.loadScenes = {"Cinematic", "Overworld"};
        request.activeSceneName = "Cinematic";
        SceneTransition::Transition(std::move(request));
        while (!intro) StepFrames(1);
        StepFrames(1);  // started
        // Taken one frame after the controller appears, so the loading time does not count toward
        // the seconds a test plays.
        started = engine::Time::unscaledTime();
    }
    // Plays on until `seconds` of real time have passed since the intro began.
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() - started < seconds - kFrame / 2) StepFrames(1);
    }
    // Holds the button down for exactly one frame and leaves it up afterwards, so that the next
    // call is a new press and not a continued hold.
    void PressConfirm() {
        input->confirm.UpdateButton(true);
        StepFrames(1);
        input->confirm.UpdateButton(false);
    }
    static bool Loaded(const char* scene) { return engine::Scenes::GetSceneByName(scene) != nullptr; }
    // Gives an empty string when no scene is active, which matches no scene name used here.
    std::string ActiveScene() const {
        const engine::Scene* active = runtime->scenes().activeScene();
        return active ? active->name() : std::string();
    }

    GlobalReferences* globals = nullptr;
    engine::TimelinePlayer* timeline = nullptr;
    InputSystem_Menu* input = nullptr;
    IntroCinematicController* intro = nullptr;
    int fadesToBlack = 0;
    int fadesFromBlack = 0;
    // PlayTo's targets count from here and do not add up: PlayTo(0.6f) after PlayTo(0.3f) plays
    // 0.3 s more. It stops within half a frame of the target, so rounding in the clock does not
    // cost an extra frame.
    float started = 0;
};

TEST_F(IntroCinematicTest, OpensWithTheLeadPlayersDeviceTheTimelinePlayingAndAFadeFromBlackOnceInPlace) {
    StartIntro(30);
    EXPECT_TRUE(timeline->playing());
    EXPECT_EQ(input->deviceIndexPair().inputDeviceData.Get(), globals->keyboardDevice.Get());
    EXPECT_EQ(fadesFromBlack, 0) << "the transition that brought the intro is still serving";
    while (SceneTransition::transitioning()) StepFrames(1);
    // The transition has just ended; the controller gets one more frame to see that and fade in.
    StepFrames(1);
    EXPECT_EQ(fadesFromBlack, 1);
    EXPECT_EQ(fadesToBlack, 0);
}

TEST_F(IntroCinematicTest, ConfirmIsIgnoredInTheFirstHalfSecondAndThenEndsTheIntroBehindAFadeOnce) {
    // Thirty seconds of timeline keep its own end far away, so only confirm can close the intro in
    // this test.
    StartIntro(30);
    PlayTo(0.3f);
    PressConfirm();
    EXPECT_FALSE(intro->videoOver());
    EXPECT_EQ(fadesToBlack, 0);

    PlayTo(0.6f);
    PressConfirm();
    EXPECT_TRUE(intro->videoOver());
    EXPECT_EQ(fadesToBlack, 1);
    PlayTo(1.0f);
    // The press at 0.6 s puts the end of the closing second near 1.6 s. If this second press
    // restarted the wait, the end would move to about 2.0 s and the check at 1.7 s would fail.
    PressConfirm();  // again, during the closing second
    PlayTo(1.5f);
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_EQ(Quality::lodDistanceModifier(), 40) << "not before the fade's second is out";
    EXPECT_TRUE(Loaded("Cinematic"));

    PlayTo(1.7f);
    EXPECT_EQ(Quality::lodDistanceModifier(), 0);
    // Leaves most of a second after the close for the transition to unload both intro scenes and
    // bring in "Game".
    PlayTo(2.5f);
    EXPECT_TRUE(Loaded("Game"));
    EXPECT_FALSE(Loaded("Cinematic"));
    EXPECT_FALSE(Loaded("Overworld"));
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(SceneTransition::transitioning()) << "one transition, served";
    EXPECT_EQ(fadesToBlack, 1);
}

struct TimelineEnd {
    const char* name;
    double length;   // game seconds
    bool endsIntro;  // its stop alone takes the player on
};

class IntroTimelineEndTest : public IntroCinematicTest, public ::testing::WithParamInterface<TimelineEnd> {};

// The six second timeline stops before the ten second mark, so its stop is not enough and the
// player has to confirm. The twelve second one stops after the mark and ends the intro without
// input.
TEST_P(IntroTimelineEndTest, TheTimelinesStopEndsTheIntroOnlyAfterTenSeconds) {
    const TimelineEnd& c = GetParam();
    StartIntro(c.length);
    PlayTo(static_cast<float>(c.length) + 0.1f);
    EXPECT_FALSE(timeline->playing());
    EXPECT_EQ(intro->videoOver(), c.endsIntro);
    // Two and a half seconds after the stop cover the closing second and the scene change that
    // follows it.
    PlayTo(static_cast<float>(c.length) + 2.5f);
    EXPECT_EQ(Loaded("Game"), c.endsIntro);
    // What follows concerns only the short timeline; in the other case the intro is already gone.
    if (c.endsIntro) return;

    PlayTo(40);
    EXPECT_TRUE(Loaded("Cinematic")) << "the player must press confirm";
    EXPECT_NEAR(intro->timer(), 40, 0.05f) << "the timer keeps counting toward its cap";
    PressConfirm();
    PlayTo(42.5f);
    EXPECT_TRUE(Loaded("Game"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, IntroTimelineEndTest,
                         ::testing::Values(TimelineEnd{"ShorterThanTenSeconds", 6, false},
                                           TimelineEnd{"TwelveSeconds", 12, true}),
                         veyran::testing::CaseName());

// The 500 s timeline is still running at 101 s, so nothing has ended the intro. The timer must
// then equal the cap exactly and not read 101.
TEST_F(IntroCinematicTest, TheTimersCapIsAHundredSeconds) {
    StartIntro(500);
    PlayTo(101);
    EXPECT_FLOAT_EQ(intro->timer(), IntroCinematicController::kTimerCap);
}

// Confirm at 9.8 s closes the intro until about 10.8 s. The timeline stops at 10.3 s, when the
// timer is past ten and the stop alone would also end the intro, so two causes meet and still only
// one fade may be raised.
TEST_F(IntroCinematicTest, ASkipFollowedByTheTimelinesOwnEndClosesOnlyOnce) {
    StartIntro(10.3);
    PlayTo(9.8f);
    PressConfirm();
    PlayTo(10.5f);  // the timeline stops inside the closing second, with the timer past ten
    EXPECT_FALSE(timeline->playing());
    PlayTo(12.5f);
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_TRUE(Loaded("Game"));
    EXPECT_FALSE(SceneTransition::transitioning());
}

TEST_F(IntroCinematicTest, AFrozenGameTimeHoldsTheTimelineButNotTheSkipOrTheClosingSecond) {
    StartIntro(12);
    // With the scale at 0 game time stands still, but PlayTo measures unscaled time and still
    // advances. The 12 s timeline can therefore never finish, and reaching "Game" shows that both
    // the confirm delay and the closing second run on real time.
    engine::Time::SetTimeScale(0);
    PlayTo(0.6f);
    PressConfirm();
    PlayTo(2.5f);
    EXPECT_TRUE(Loaded("Game"));
    EXPECT_FALSE(Loaded("Cinematic"));
}

TEST_F(IntroCinematicTest, ATimelineMissingFromTheCatalogIsLoggedAndConfirmStillLeavesTheIntro) {
    StartIntro(-1);  // nothing catalogued
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the timeline \"Intro\" is not in the catalog"));
    EXPECT_FALSE(timeline->playing());
    // Well past ten seconds, to show that a timeline which never played does not count as one that
    // stopped; confirm remains the only way out.
    PlayTo(15);
    EXPECT_FALSE(intro->videoOver());
    PressConfirm();
    PlayTo(17.5f);
    EXPECT_TRUE(Loaded("Game"));
}

}  // namespace
