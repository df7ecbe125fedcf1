// The shipped platform popups: the host in the persistent scene, and the platform's reasons raising
// their popups over the title menu and over the game, answered from the keyboard.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/game_time.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "progression/platform/platform.h"
#include "progression/saving/save_system_fixture.h"
#include "ui/hud/hud_platform_popup_controller.h"

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::Platform::Platform;
using engine::KeyCode;
using engine::LogLevel;

struct Reason {
    const char* name;
    std::function<void()> raise;
    const char* text;
    bool resumes;  // its confirmation raises the platform-resumed game event
};

const Reason kReasons[] = {
    {"game suspended", [] { Platform::suspension()->GameSuspended(); },
     "The game was suspended. Confirm to go on.", true},
    {"controller lost", [] { Platform::suspension()->ControllerDisconnected(); },
     "The controller was disconnected. Reconnect it, then confirm to go on.", true},
    {"user changed", [] { Platform::userEngagement()->ReturnToMainMenu(); },
     "The signed-in user has changed.", false},
    {"nobody signed in", [] { GlobalReferences::instance()->noUserSignedInPopupTrigger.Trigger(true); },
     "Nobody is signed in. Sign in, then confirm to go on.", false},
};

class ShippedPlatformPopupsTest : public veyran::testing::SaveSystemTest {
protected:
    void Tap(KeyCode key) {
        engine::Input::SetKey(key, true);
        StepFrames(1);
        engine::Input::SetKey(key, false);
        StepFrames(1);
    }
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    void ListenForResumes() {
        GameEventManager::AddListener(GlobalReferences::instance()->platformResumedEvent.Get(),
                                      [this](const GameEventInfo&) { ++resumes; });
    }
    // Each reason in turn: its popup comes up on the host, freezes game time, and the Return key
    // answers it through the host's own actor.
    void RaiseAndAnswerEach(const char* where) {
        for (const Reason& reason : kReasons) {
            SCOPED_TRACE(std::string(reason.name) + " over " + where);
            const int resumesBefore = resumes;
            log.Clear();
            reason.raise();
            ASSERT_TRUE(HUD_PlatformPopupController::HasCurrentPopup());
            StepFrames(1);
            EXPECT_TRUE(log.Contains(LogLevel::Message, std::string("Platform popup: \"") + reason.text));
            EXPECT_TRUE(GameTime::TimeFrozen());
            StepFrames(20);  // past its input delay
            Tap(KeyCode::Return);
            StepFrames(30);  // it plays out
            EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
            EXPECT_FALSE(GameTime::TimeFrozen());
            EXPECT_EQ(resumes - resumesBefore, reason.resumes ? 1 : 0);
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
    }
    int resumes = 0;
};

TEST_F(ShippedPlatformPopupsTest, EveryPlatformReasonRaisesItsPopupOverTheMenuAndOverTheGame) {
    runtime->Boot("MainMenu");
    StepFrames(3);
    const HUD_PlatformPopupController* controller = HUD_PlatformPopupController::instance();
    ASSERT_NE(controller, nullptr);
    engine::GameObject* root = engine::GameObject::Find("Platform_Suspension");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scene()->name(), "Master");
    ListenForResumes();
    RaiseAndAnswerEach("the title screen");

    // New Game from the menu (no saved game yet), through the intro (skipped) into the game.
    Tap(KeyCode::Return);
    StepFrames(10);
    Tap(KeyCode::Return);
    PlayTo(engine::Time::unscaledTime() + 3);
    Tap(KeyCode::Return);
    PlayTo(engine::Time::unscaledTime() + 16);
    ASSERT_NE(engine::Scenes::GetSceneByName("Game"), nullptr);
    ASSERT_EQ(engine::Scenes::GetSceneByName("MainMenu"), nullptr);
    ASSERT_NE(Actor_Player::leadPlayer(), nullptr);
    EXPECT_EQ(HUD_PlatformPopupController::instance(), controller) << "the same host, kept in \"Master\"";
    RaiseAndAnswerEach("the game");
}

}  // namespace
