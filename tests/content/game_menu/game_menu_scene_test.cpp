// The pause menu over a game in progress: Escape opens it, and its quit button (F) goes back to the
// main menu of a run that started at the splash screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "engine/ui/label.h"
#include "foundation/flow/quitting.h"
#include "player/actor/actor_player.h"
#include "progression/saving/save_system_fixture.h"
#include "ui/hud/hud.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/pause_receiver.h"

namespace {

using engine::LogLevel;

// From the splash screen, each video skipped, through the title screen to a new game with the intro
// skipped; paused in the forest and quit from the menu; continued from the main menu; paused and quit
// once more.
constexpr const char* kQuitTwice =
    "at 0.5 tap key Return\nat 1 tap key Return\n"
    "at 10 tap key Return\nat 11 tap key Return\nat 14 tap key Return\n"
    "at 26 tap key Escape\nat 28 tap key F\n"
    "at 33 tap key Return\n"
    "at 45 tap key Escape\nat 47 tap key F\n";

// Straight into the main menu, with no splash screen before it: a new game, paused, F, then back.
constexpr const char* kQuitWithoutSplash =
    "at 2 tap key Return\nat 3 tap key Return\nat 6 tap key Return\n"
    "at 18 tap key Escape\nat 20 tap key F\nat 21 tap key Backspace\n";

class GameMenuSceneTest : public veyran::testing::SaveSystemTest {
protected:
    void Launch(const char* script, const char* firstScene) {
        engine::InputScript input;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(script, "game menu", input, error)) << error.Describe();
        engine::Input::PlayScript(std::move(input));
        runtime->Boot(firstScene);
    }
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    static bool Loaded(const char* scene) { return engine::Scenes::GetSceneByName(scene) != nullptr; }
    std::string Active() const {
        const engine::Scene* scene = runtime->scenes().activeScene();
        return scene ? scene->name() : "";
    }
    // The menu's quit hint, when it is on screen.
    static const engine::Label* QuitHint() {
        const engine::GameObject* hint = engine::GameObject::Find("QuitHint");
        return hint && hint->activeInHierarchy() ? hint->GetComponent<engine::Label>() : nullptr;
    }
    // Back at the main menu with the world behind it, and every manager told to forget the game.
    void ExpectBackAtTheMainMenu() const {
        EXPECT_EQ(Active(), "MainMenu");
        EXPECT_TRUE(Loaded("Overworld"));
        EXPECT_FALSE(Loaded("Game"));
        EXPECT_FALSE(Loaded("GameMenu"));
        EXPECT_FALSE(Quitting::returning());
        EXPECT_FALSE(GameMenu::open());
        EXPECT_FALSE(PauseReceiver::paused());
        EXPECT_TRUE(HUD::playerHUDs().empty());
        EXPECT_EQ(Actor_Player::leadPlayer(), nullptr);
    }
};

TEST_F(GameMenuSceneTest, EscapeThenFReturnsToTheMainMenuAndAContinuedGameReturnsAgain) {
    Launch(kQuitTwice, "Splash");
    PlayTo(27);
    ASSERT_TRUE(GameMenu::open()) << "Escape opens the game menu";
    EXPECT_TRUE(PauseReceiver::paused());
    ASSERT_NE(QuitHint(), nullptr);
    EXPECT_EQ(QuitHint()->text(), "F: quit to the main menu");

    PlayTo(31);
    EXPECT_EQ(log.Count(LogLevel::Message, "Game menu: quit to the main menu"), 1);
    ExpectBackAtTheMainMenu();

    PlayTo(44);
    ASSERT_TRUE(Loaded("Game")) << "Continue starts the game again";
    EXPECT_NE(HUD::GetHUD(Actor_Player::leadPlayer()), nullptr);
    EXPECT_FALSE(GameMenu::open());

    PlayTo(50);
    EXPECT_EQ(log.Count(LogLevel::Message, "Game menu: open on the page"), 2);
    EXPECT_EQ(log.Count(LogLevel::Message, "Game menu: quit to the main menu"), 2);
    ExpectBackAtTheMainMenu();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameMenuSceneTest, WithoutTheSplashScreenFIsRefusedAndTheMenuStillGoesBackToTheGame) {
    Launch(kQuitWithoutSplash, "MainMenu");
    PlayTo(19);
    ASSERT_TRUE(GameMenu::open());
    EXPECT_EQ(QuitHint(), nullptr) << "no hint for a return that cannot run";

    PlayTo(20.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Game menu: this run did not start at the splash screen"));
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Game menu: quit to the main menu"));
    EXPECT_FALSE(Quitting::returning());
    EXPECT_TRUE(GameMenu::open());
    EXPECT_TRUE(Loaded("Game"));

    PlayTo(23);
    EXPECT_FALSE(GameMenu::open());
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
