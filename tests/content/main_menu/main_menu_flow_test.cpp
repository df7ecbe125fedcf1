// The shipped main menu played as `./run play --scene MainMenu --input-script app/main_menu.input`
// plays it, twice on one save folder: a new game, saved by the autosave, and then continued.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scenes/scenes.h"
#include "foundation/gameevents/custom_values.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "progression/saving/actor_saving.h"
#include "progression/saving/save_system_fixture.h"
#include "support/source_tree.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;

class MainMenuFlowTest : public veyran::testing::SaveSystemTest {
protected:
    // One launch of the runner with the shipped script, played up to `seconds` of real time.
    void Launch() {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(
            engine::InputScript::Load(veyran::testing::SourcePath("app/main_menu.input"), script, error))
            << error.Describe();
        engine::Input::PlayScript(std::move(script));
        runtime->Boot("MainMenu");
    }
    // A launch whose player picks New Game although a saved game is offered, and then gives the
    // question's answer with `answer` half a second after it was asked, followed by `then`.
    void LaunchNewGameOverSave(const char* answer, const std::string& then = "") {
        engine::InputScript script;
        engine::InputScriptError error;
        const std::string text =
            "at 2 tap key Return\nat 2.5 tap key DownArrow\nat 3 tap key Return\n"
            "at 3.5 tap key " +
            std::string(answer) + "\n" + then;
        ASSERT_TRUE(engine::InputScript::Parse(text, "new game", script, error)) << error.Describe();
        engine::Input::PlayScript(std::move(script));
        runtime->Boot("MainMenu");
    }
    // The saved game itself, without the launch counter every launch bumps.
    std::map<std::string, std::string> SavedGame() const {
        std::map<std::string, std::string> game = SaveFiles();
        game.erase("saving.slot1.sessions.sav");
        return game;
    }
    static constexpr const char* kQuestion =
        "Main menu: \"Start a new game? The saved game will be replaced.\" (confirm: yes, back: no)";
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    static engine::Vector3 LeadPlace() {
        const Actor* lead = Actor_Player::leadPlayer();
        return lead ? lead->transform().position() : engine::Vector3(-999);
    }
};

TEST_F(MainMenuFlowTest, ANewGameIsSavedAndASecondLaunchContinuesItWhereItWasLeft) {
    Launch();
    PlayTo(4);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: the title screen"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: (Continue) [New Game] Options Credits Quit"));
    PlayTo(20);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Intro: over; the game begins"));
    EXPECT_EQ(RegionLoading::currentRegionScene(), "Overworld");
    EXPECT_FALSE(log.Contains(LogLevel::Message, "the saved chunks"));  // nothing was continued
    PlayTo(Actor_Saving::kFirstAutoSaveDelay + 18);
    const engine::Vector3 left = LeadPlace();
    EXPECT_GT(left.z, 10) << "he walked up the road";
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Game: saved, Jory's place"));
    ASSERT_EQ(SaveFiles()["slot.sav"], "saving.slots.slot1");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Relaunch();
    log.Clear();
    Launch();
    PlayTo(4);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: [Continue] New Game Options Credits Quit"));
    PlayTo(20);
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Intro:")) << "Continue goes straight into the game";
    EXPECT_TRUE(log.Contains(LogLevel::Message, "RegionLoading: the saved chunks have loaded."));
    const engine::Vector3 continued = LeadPlace();
    EXPECT_NEAR(continued.x, left.x, 0.1f);
    EXPECT_NEAR(continued.z, left.z, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MainMenuFlowTest, NewGameOverASavedGameReplacesItAndTheNextContinueStartsAfresh) {
    Launch();
    PlayTo(Actor_Saving::kFirstAutoSaveDelay + 18);
    ASSERT_GT(LeadPlace().z, 10);
    ASSERT_EQ(CustomValues::GetCustomValue("Story.Chapter"), 0);
    CustomValues::SetCustomValue("Story.Chapter", 4);  // live only: set after the last autosave

    Relaunch();
    const auto saved = SavedGame();
    log.Clear();
    LaunchNewGameOverSave("Return");
    PlayTo(3.4f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: Continue [New Game] Options Credits Quit"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, kQuestion));
    EXPECT_EQ(SavedGame(), saved) << "nothing is replaced before the answer";
    PlayTo(20);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Intro: over; the game begins"));
    EXPECT_NEAR(LeadPlace().z, 0, 0.1f) << "a new game starts at the clearing";
    EXPECT_EQ(CustomValues::GetCustomValue("Story.Chapter"), 0);

    // Left before any autosave: what is stored is the fresh game the new game wrote.
    Relaunch();
    log.Clear();
    Launch();
    PlayTo(20);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "RegionLoading: the saved chunks have loaded."));
    EXPECT_NEAR(LeadPlace().z, 0, 0.1f);
    EXPECT_EQ(CustomValues::GetCustomValue("Story.Chapter"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MainMenuFlowTest, NoToTheNewGameQuestionKeepsTheSavedGameAndTheMenuThenContinuesIt) {
    Launch();
    PlayTo(Actor_Saving::kFirstAutoSaveDelay + 18);
    const engine::Vector3 left = LeadPlace();
    ASSERT_GT(left.z, 10);

    Relaunch();
    const auto saved = SavedGame();
    log.Clear();
    // No, then up onto Continue once the question has gone.
    LaunchNewGameOverSave("Backspace", "at 4.5 tap key UpArrow\nat 5 tap key Return\n");
    PlayTo(4.4f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, kQuestion));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: no new game; the saved game is kept"));
    EXPECT_EQ(SavedGame(), saved);
    EXPECT_TRUE(engine::Scenes::GetSceneByName("MainMenu"));
    PlayTo(20);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: [Continue] New Game Options Credits Quit"));
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Intro:"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "RegionLoading: the saved chunks have loaded."));
    EXPECT_NEAR(LeadPlace().z, left.z, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
