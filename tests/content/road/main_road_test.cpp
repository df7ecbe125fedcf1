// The game's main road played in-process as `./run play` plays it: the game's boot from the splash
// screens, driven by app/default.input at the runner's frame rate, watched by the road after every
// frame.

#include "content/road/main_road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/overworld/forest_story.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/economy/coins.h"
#include "progression/saving/save_system_fixture.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"
#include "support/printers.h"
#include "support/shipped_script.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using veyran::content::ForestMission;
using veyran::content::kForestCampCleared;
using veyran::content::kForestCampFound;
using veyran::content::kForestStoryCoins;
using veyran::content::MainRoad;
using veyran::testing::PrintTo;

constexpr float kRunnerFrame = 1.0f / 60.0f;  // the runner's default frame
constexpr int kRunnerFrames = 5100;           // and its default length

class MainRoadTest : public veyran::testing::SaveSystemTest {
protected:
    // The shipped script, its line `drop` (when given) left out, played for the runner's length.
    void Play(const std::string& drop = "") {
        veyran::testing::PlayScriptText(veyran::testing::ShippedScriptText("default.input", drop),
                                        "default.input");
        road = std::make_unique<MainRoad>();
        runtime->Boot(MainRoad::kFirstScene);
        for (int frame = 0; frame < kRunnerFrames; ++frame) {
            StepFrames(1, kRunnerFrame);
            road->AfterFrame();
        }
    }

    std::unique_ptr<MainRoad> road;  // declared after the runtime: goes first
};

TEST_F(MainRoadTest, TheDefaultScriptPlaysTheWholeRoadAndContinueFindsTheGameAsItWasSaved) {
    Play();
    const MainRoad::Summary summary = road->Finish();
    for (int stage = 0; stage < static_cast<int>(MainRoad::stageCount()); ++stage)
        EXPECT_LT(stage, road->reached()) << "not reached: " << MainRoad::StageName(stage);
    ASSERT_TRUE(summary.completed) << "stopped at " << summary.stoppedAt;
    EXPECT_EQ(summary.stoppedAt, "");

    // Each stage is told in the log, once, in the road's order.
    for (int stage = 0; stage < static_cast<int>(MainRoad::stageCount()); ++stage)
        EXPECT_EQ(log.Count(LogLevel::Message, "Road [" + std::to_string(stage + 1) + "/15] " +
                                                   MainRoad::StageName(stage) + ":"),
                  1)
            << MainRoad::StageName(stage);
    // What the stages rest on happened, as the game tells it.
    for (const char* line :
         {"Splash: the video \"Splash_Studio\" was skipped", "Legal: done; the main menu follows",
          "Intro: skipped after", "Jory answers \"I will\"", "Grunt is defeated",
          "Mission log (\"Clear the forest camp\" completed)"})
        EXPECT_TRUE(log.Contains(LogLevel::Message, line)) << line;

    // The state after Continue is the saved game's, read back from the slot.
    const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(ForestMission());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->missionState, Missions::MissionState::Complete);
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampFound), 1);
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampCleared), 1);
    EXPECT_EQ(Coins::coins(), kForestStoryCoins);
    EXPECT_NE(engine::Scenes::GetSceneByName("Game"), nullptr);
    const engine::GameObject* jory = engine::GameObject::Find("Jory");
    ASSERT_NE(jory, nullptr);
    EXPECT_GT(jory->transform().position().z, veyran::content::kForestCampEdgeZ)
        << "at the camp, where he was saved";

    EXPECT_THAT(summary.scenesVisited, IsSupersetOf({"Master", "CameraFade", "Splash", "Legal", "MainMenu",
                                                     "Overworld", "Cinematic", "Game", "Overworld_Forest"}));
    EXPECT_THAT(summary.missionsCompleted, ElementsAre("Clear the forest camp"));
    EXPECT_EQ(summary.coins, kForestStoryCoins);
    EXPECT_GT(summary.saves, 0);
    EXPECT_EQ(summary.errors, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Road summary: completed, all 15 stages"));
}

// The second run on the same save folder finds the first one's game: New Game asks whether to
// replace it, the script's yes does, and the road is walked again from a fresh purse.
TEST_F(MainRoadTest, ASecondRunOnTheSameSaveFolderReplacesTheSavedGameAndWalksTheRoadAgain) {
    Play();
    ASSERT_TRUE(road->Finish().completed);
    road.reset();
    Relaunch();
    log.Clear();
    Play();
    const MainRoad::Summary summary = road->Finish();
    EXPECT_TRUE(summary.completed) << "stopped at " << summary.stoppedAt;
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Start a new game? The saved game will be replaced."));
    EXPECT_EQ(summary.coins, kForestStoryCoins) << "the new game's purse, not the two games' together";
    EXPECT_EQ(summary.errors, 0);
}

// A road cut short stops at the first stage it could not reach, and says so as an error.
struct CutCase {
    const char* name;
    const char* dropped;  // the script's line left out
    const char* stoppedAt;
};

class MainRoadCutTest : public MainRoadTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(MainRoadCutTest, StopsAtTheStageThePlayerNeverReached) {
    Play(GetParam().dropped);
    const MainRoad::Summary summary = road->Finish();
    EXPECT_FALSE(summary.completed);
    EXPECT_EQ(summary.stoppedAt, GetParam().stoppedAt);
    EXPECT_EQ(summary.errors, 0) << "a road not walked is no error of the game";
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Road summary: not completed; stopped at stage ") +
                                                  std::to_string(summary.reached + 1) + " of 15, \"" +
                                                  GetParam().stoppedAt + "\""));
}

INSTANTIATE_TEST_SUITE_P(Cuts, MainRoadCutTest,
                         ::testing::Values(CutCase{"NoWalkToTheRanger", "at 29.5 press key W", "the ranger"},
                                           CutCase{"NoQuit", "at 66   tap key F", "back at the menu"},
                                           CutCase{"NoContinue", "at 72   tap key Return", "continued"}),
                         veyran::testing::CaseName());

}  // namespace
