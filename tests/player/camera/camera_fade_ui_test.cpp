/*
 * Raises the two fade events and checks what the overlay does with them, along with its loading
 * screens and a component that raises such an event after a delay. A payload with "Fast" set moves
 * the two per-player images toward black or clear, on real time; without it the event goes to the
 * animator and a flag remembers that the screen is black. The two kinds of fade keep separate
 * state but share the loading icon. The overlay hears events from its start on, so the fixture
 * wires everything first and then steps one frame.
 */
#include "player/camera/camera_fade_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/camera/camera_fade_trigger.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using veyran::testing::PrintTo;

// A payload of the two fade events: "Fast" and, when given, "Player".
GameEventInfo Fade(bool fast, int player = 0) {
    GameEventInfo payload;
    payload.PutBool("Fast", fast);
    // For player 0 the key is left out altogether, which the overlay takes as both players.
    if (player != 0) payload.PutInt("Player", player);
    return payload;
}

// An overlay with its animator, the two fast overlays, the loading icon and backing, and two
// loading screens (three facts and none), started by one frame.
class CameraFadeTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* canvasRect = canvas->AddComponent<engine::RectTransform>();
        overlay = canvas->AddComponent<CameraFadeUI>();
        overlay->SetCanvasRect(canvasRect);
        overlay->SetFadeEvents(toBlack, fromBlack);
        animator = Element("Animator")->AddComponent<engine::Animator>();
        overlay->SetAnimator(animator);
        p1 = Element("P1")->AddComponent<engine::Image>();
        p2 = Element("P2")->AddComponent<engine::Image>();
        overlay->SetFastFaderImages(p1, p2);
        icon = Element("Icon")->AddComponent<engine::Image>();
        overlay->SetLoadingIcon(icon);
        backing = Element("Backing");
        overlay->SetLoadscreenBacking(backing);
        std::vector<CameraFadeUI::LoadingScreen> screens(2);
        for (int i = 0; i < 2; ++i) {
            screens[i].parentObject = Element("Screen " + std::to_string(i));
            auto* background = Element("Background", screens[i].parentObject.Get());
            auto* rect = background->GetComponent<engine::RectTransform>();
            // Both anchors sit at the centre point; the aspect test reads them back to show that
            // sizing leaves them alone.
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            screens[i].backgrounds = rect;
        }
        // Just the first screen gets facts, so the tests also cover a screen whose fact list is
        // empty.
        for (int fact = 0; fact < 3; ++fact)
            screens[0].factObjects.emplace_back(
                Element("Fact " + std::to_string(fact), screens[0].parentObject.Get()));
        overlay->SetLoadingScreens(screens);
        // The member is hidden by the local of the same name, hence the explicit this. The copy
        // refers to the same scene objects as the overlay's list, so tests can see what the
        // overlay switches on and off.
        this->screens = screens;
        // The overlay starts in this frame and listens from here on; an event raised earlier would
        // be lost.
        StepFrames(1);
    }

    // Makes a UI object under the given parent, or directly under the canvas when none is given.
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetParent(parent ? &parent->transform() : &canvas->transform(), false);
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    void ToBlack(const GameEventInfo& payload) { GameEventManager::Invoke(toBlack, payload); }
    void FromBlack(const GameEventInfo& payload) { GameEventManager::Invoke(fromBlack, payload); }
    // A fast fade takes 0.15 s, so 0.2 s brings it to its end from any starting point.
    void SettleFast() { StepSeconds(0.2f); }

    GameEventData* toBlack = engine::Assets::Create<GameEventData>("FadeToBlack");
    GameEventData* fromBlack = engine::Assets::Create<GameEventData>("FadeFromBlack");
    engine::GameObject* canvas = nullptr;
    CameraFadeUI* overlay = nullptr;
    engine::Animator* animator = nullptr;
    engine::Image* p1 = nullptr;
    engine::Image* p2 = nullptr;
    engine::Image* icon = nullptr;
    engine::GameObject* backing = nullptr;
    std::vector<CameraFadeUI::LoadingScreen> screens;
};

TEST_F(CameraFadeTest, StartingMakesItTheRunningOverlayWithTheIconHidden) {
    EXPECT_EQ(CameraFadeUI::instance(), overlay);
    EXPECT_FALSE(icon->enabled());
    EXPECT_FALSE(overlay->canUseLoadingScreen());
}

// ---- fast fades ----------------------------------------------------------------------------------

struct FastCase {
    // Player 1 selects the first image, player 2 the second, and any other number, like a missing
    // one, selects both.
    const char* name;
    int player;    // 0: no "Player" value
    float p1, p2;  // targets after a fast fade to black from clear
};

class CameraFadeFastTest : public CameraFadeTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(CameraFadeFastTest, AFastFadeCoversTheViewsThePayloadNames) {
    ToBlack(Fade(true, GetParam().player));
    // The targets change as soon as the event is raised; the images follow over the next frames,
    // which is why the colours are checked after settling.
    EXPECT_FLOAT_EQ(overlay->fastFaderTargetP1(), GetParam().p1);
    EXPECT_FLOAT_EQ(overlay->fastFaderTargetP2(), GetParam().p2);
    SettleFast();
    EXPECT_EQ(p1->color(), engine::Color(0, 0, 0, GetParam().p1));
    EXPECT_EQ(p2->color(), engine::Color(0, 0, 0, GetParam().p2));
    EXPECT_TRUE(icon->enabled());
    // A fast fade leaves the slow fade's flag and animator trigger untouched.
    EXPECT_FALSE(overlay->fadedToBlack());
    EXPECT_FALSE(animator->GetTrigger("FadeToBlack"));
}

INSTANTIATE_TEST_SUITE_P(Players, CameraFadeFastTest,
                         ::testing::Values(FastCase{"Both", 0, 1, 1}, FastCase{"PlayerOne", 1, 1, 0},
                                           FastCase{"PlayerTwo", 2, 0, 1},
                                           FastCase{"UnknownPlayerIsBoth", 7, 1, 1}),
                         veyran::testing::CaseName());

TEST_F(CameraFadeTest, AFastFadeForPlayerTwoLeavesPlayerOnesOverlayWhereItIs) {
    ToBlack(Fade(true, 1));
    // Three steps of 0.02 / 0.15 bring it to 0.4.
    StepFrames(3);  // player one's overlay part of the way to black
    const float partway = overlay->fastFaderCurrentP1();
    ASSERT_GT(partway, 0);
    ASSERT_LT(partway, 1);
    // Names player two alone, so player one's target stays at black and the next step takes that
    // image from 0.4 to about 0.53.
    FromBlack(Fade(true, 2));
    StepFrames(1);
    EXPECT_GT(overlay->fastFaderCurrentP1(), partway) << "still on its way to black";
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP2(), 0);
}

TEST_F(CameraFadeTest, FastFadesRunOnRealTimeAtOneOverZeroPointFifteenSeconds) {
    // With game time stopped, a fade that ran on scaled time would not move at all.
    engine::Time::SetTimeScale(0);
    ToBlack(Fade(true));
    StepFrames(3);  // 0.06 s of real time
    EXPECT_NEAR(overlay->fastFaderCurrentP1(), 0.4f, 1e-4f);
    EXPECT_NEAR(p1->color().a, 0.4f, 1e-4f);
    // Eight frames make 0.16 s, just past the 0.15 s fade, and the value stops at 1 instead of
    // running on to 1.07.
    StepFrames(5);
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP2(), 1);
}

TEST_F(CameraFadeTest, AFastFadeToBlackAndBackWithinTheFadeTimeNeverReachesBlack) {
    ToBlack(Fade(true));
    StepFrames(3);
    FromBlack(Fade(true, 7));  // an unknown player clears both
    // Starts from the 0.4 reached before the turn, so the loop sees whether the value climbs any
    // further once the target is clear. Going back needs three of the ten frames.
    float darkest = overlay->fastFaderCurrentP1();
    for (int frame = 0; frame < 10; ++frame) {
        StepFrames(1);
        darkest = std::max(darkest, overlay->fastFaderCurrentP1());
    }
    EXPECT_LT(darkest, 1);
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP1(), 0);
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP2(), 0);
    EXPECT_FALSE(icon->enabled());
}

// ---- slow fades ----------------------------------------------------------------------------------

TEST_F(CameraFadeTest, ASecondSlowFadeToBlackFiresTheAnimatorOnceButShowsTheIconBothTimes) {
    ToBlack(Fade(false));
    EXPECT_TRUE(overlay->fadedToBlack());
    EXPECT_TRUE(animator->GetTrigger("FadeToBlack"));
    animator->ResetTrigger("FadeToBlack");  // the animator's transition consumed it
    // Switched off by hand, so that the second event has to switch it on again to pass. The
    // already set black flag holds back the animator trigger but not the icon.
    icon->SetEnabled(false);
    ToBlack(GameEventInfo{});  // no "Fast": the slow fade
    EXPECT_FALSE(animator->GetTrigger("FadeToBlack"));
    EXPECT_TRUE(icon->enabled());

    FromBlack(Fade(false));
    EXPECT_FALSE(overlay->fadedToBlack());
    EXPECT_TRUE(animator->GetTrigger("FadeFromBlack"));
    EXPECT_FALSE(icon->enabled());
}

TEST_F(CameraFadeTest, AFastFadeFromBlackLeavesTheSlowFadeAtBlack) {
    ToBlack(Fade(false));
    // The fast fade clears the per-player images and hides the icon, but the slow fade stays black
    // until a slow fade from black is raised.
    FromBlack(Fade(true));
    EXPECT_TRUE(overlay->fadedToBlack());
    EXPECT_FALSE(animator->GetTrigger("FadeFromBlack"));
    EXPECT_FALSE(icon->enabled());
    SettleFast();
    EXPECT_FLOAT_EQ(p1->color().a, 0);
}

TEST_F(CameraFadeTest, ASlowFadeFromBlackWhileClearDoesNothing) {
    // The black flag is not set, so there is nothing to fade from. A trigger fired here would stay
    // set and could start a transition later.
    FromBlack(Fade(false));
    EXPECT_FALSE(animator->GetTrigger("FadeFromBlack"));
    EXPECT_FALSE(overlay->fadedToBlack());
}

// ---- loading screens -----------------------------------------------------------------------------

struct AspectCase {
    // On a screen wider than 16:9 the width W decides: W + 5 by 2W + 5, so 2520 gives 2525 by
    // 5045. Otherwise the height H decides: 2H + 5 by H + 5, so 1080 gives 2165 by 1085. Exactly
    // 16:9 belongs to the second group.
    const char* name;
    int width, height;  // screen pixels; the canvas fills the screen
    float backgroundWidth, backgroundHeight;
};

class CameraFadeAspectTest : public CameraFadeTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CameraFadeAspectTest, BackgroundsAreSizedToCoverTheScreen) {
    const AspectCase& c = GetParam();
    engine::Screen::SetResolution(c.width, c.height);
    // The overlay fits the backgrounds during a frame, so the new resolution needs one step to
    // show.
    StepFrames(1);
    for (const CameraFadeUI::LoadingScreen& screen : screens) {
        const engine::RectTransform::Rect r = screen.backgrounds->rect();
        EXPECT_FLOAT_EQ(r.width, c.backgroundWidth);
        EXPECT_FLOAT_EQ(r.height, c.backgroundHeight);
        EXPECT_EQ(screen.backgrounds->anchorMin(), engine::Vector2(0.5f, 0.5f)) << "the anchors stay";
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraFadeAspectTest,
                         ::testing::Values(AspectCase{"UltraWide", 2520, 1080, 2525, 5045},
                                           AspectCase{"FourThree", 1440, 1080, 2165, 1085},
                                           AspectCase{"SixteenNineExactly", 1920, 1080, 2165, 1085}),
                         veyran::testing::CaseName());

TEST_F(CameraFadeTest, ARandomLoadingScreenShowsOneScreenWithOneFactAndTheIcon) {
    backing->SetActive(true);
    // The choice is random, so it is repeated. Nothing is hidden in between, which also checks
    // that a new pick puts away the previous screen and its fact.
    for (int attempt = 0; attempt < 8; ++attempt) {
        overlay->EnableRandomLoadingScreen();
        int shownScreens = 0;
        for (const CameraFadeUI::LoadingScreen& screen : screens) {
            if (!screen.parentObject->activeSelf()) continue;
            ++shownScreens;
            int shownFacts = 0;
            for (const auto& fact : screen.factObjects) shownFacts += fact->activeSelf() ? 1 : 0;
            // A screen without facts must come up as well, with none shown, rather than pick from
            // an empty list.
            EXPECT_EQ(shownFacts, screen.factObjects.empty() ? 0 : 1);
        }
        EXPECT_EQ(shownScreens, 1);
        EXPECT_FALSE(backing->activeSelf());
        EXPECT_TRUE(icon->enabled());
    }
    overlay->DisableLoadingScreen();
    for (const CameraFadeUI::LoadingScreen& screen : screens) EXPECT_FALSE(screen.parentObject->activeSelf());
    EXPECT_FALSE(icon->enabled());
}

TEST_F(CameraFadeTest, WithNoLoadingScreensNoneIsShownAndNothingIsDrawn) {
    // The list is emptied after the start. Asking for a screen must then pick nothing and log no
    // error, yet the icon still comes on.
    overlay->SetLoadingScreens({});
    overlay->EnableRandomLoadingScreen();
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// ---- hearing and the scene -----------------------------------------------------------------------

TEST(CameraFadeStartTest, AFadeRaisedBeforeTheOverlayStartsIsNotHeard) {
    engine::LogCapture log;
    engine::Runtime runtime;
    auto* toBlack = engine::Assets::Create<GameEventData>("FadeToBlack");
    auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<CameraFadeUI>();
    overlay->SetFadeEvents(toBlack, engine::Assets::Create<GameEventData>("FadeFromBlack"));
    EXPECT_EQ(CameraFadeUI::instance(), nullptr);
    // The overlay exists but has not started. The event is not kept for it either: after the step
    // below its target is still 0.
    GameEventManager::Invoke(toBlack, Fade(true));
    runtime.Step(0.02f);
    EXPECT_EQ(CameraFadeUI::instance(), overlay);
    EXPECT_FLOAT_EQ(overlay->fastFaderTargetP1(), 0);
}

class CameraFadeTriggerTest : public veyran::testing::RuntimeTest {};

TEST_F(CameraFadeTriggerTest, WaitsItsDelayInRealTimeThenFiresWithTheTriggersOwnDelay) {
    auto* toBlack = engine::Assets::Create<GameEventData>("FadeToBlack");
    int heard = 0;
    GameEventManager::AddListener(
        toBlack, Corvo::Common::GameEvents::GameEventManager::Handler([&heard](const GameEventInfo& payload) {
            // Counts events with "Fast" set, so a hit also proves that the trigger's own values
            // reach the listener.
            if (payload.GetBool("Fast")) ++heard;
        }));
    engine::Time::SetTimeScale(0);
    GameEventTrigger trigger(toBlack, 0.1f);
    trigger.bools.push_back({"Fast", true});
    auto* fade = engine::GameObject::Create("Fade In");
    auto* component = fade->AddComponent<CameraFadeTrigger>();
    component->SetFadeTrigger(trigger);
    component->SetDelay(0.3f);
    // At 0.36 s the component's 0.3 s are over, but the trigger's 0.1 s run until 0.4 s. The next
    // 0.06 s lead to 0.42 s, past both. Time scale is 0 throughout, so both delays must count real
    // time.
    StepSeconds(0.36f);
    EXPECT_EQ(heard, 0) << "0.3 s of its own and 0.1 s of the trigger's";
    StepSeconds(0.06f);
    EXPECT_EQ(heard, 1);
}

}  // namespace
