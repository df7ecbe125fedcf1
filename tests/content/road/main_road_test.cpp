// The game's main road played in-process as `./run play` plays it: the game's boot from the splash
// screens, driven by app/default.input at the runner's frame rate, watched by the road after every
// frame.

#include "content/road/main_road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/overworld/forest_keepsakes.h"
#include "content/overworld/forest_story.h"
#include "content/overworld/region_ambience.h"
#include "engine/audio/audio.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "presentation/audio/combat_music.h"
#include "presentation/audio/fmod_event_manager.h"
#include "presentation/audio/music.h"
#include "progression/economy/coins.h"
#include "progression/economy/collectable_saving.h"
#include "progression/economy/records.h"
#include "progression/economy/stat_orb_data.h"
#include "progression/economy/stats.h"
#include "progression/economy/trinkets.h"
#include "progression/saving/player_prefs.h"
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
using veyran::content::kForestRangerCall;
using veyran::content::kForestStoryCoins;
using veyran::content::MainRoad;
using veyran::testing::PrintTo;

constexpr float kRunnerFrame = 1.0f / 60.0f;  // the runner's default frame
constexpr int kRunnerFrames = 5100;           // and its default length

// The index of a stage of the road, by its name.
int Stage(const std::string& name) {
    for (int stage = 0; stage < static_cast<int>(MainRoad::stageCount()); ++stage)
        if (name == MainRoad::StageName(stage)) return stage;
    ADD_FAILURE() << "no stage \"" << name << "\"";
    return -1;
}

class MainRoadTest : public veyran::testing::SaveSystemTest {
protected:
    // The shipped script, its line `drop` (when given) left out, played for `frames` of the runner's
    // frames. `staging` runs once, after the first frame on which the road has passed the stage
    // `after`: the world changed behind the player's back.
    void Play(const std::string& drop = "", int frames = kRunnerFrames, const std::string& after = "",
              const std::function<void()>& staging = {}) {
        veyran::testing::PlayScriptText(veyran::testing::ShippedScriptText("default.input", drop),
                                        "default.input");
        road = std::make_unique<MainRoad>();
        runtime->Boot(MainRoad::kFirstScene);
        const int stagedAfter = after.empty() ? -1 : Stage(after);
        bool staged = false;
        for (int frame = 0; frame < frames; ++frame) {
            StepFrames(1, kRunnerFrame);
            road->AfterFrame();
            if (staging && !staged && road->reached() > stagedAfter) {
                staging();
                staged = true;
            }
        }
        ASSERT_TRUE(!staging || staged) << "the road never passed \"" << after << "\"";
    }
    // The summary, checked to stop at `stage` and to say so.
    MainRoad::Summary FinishStoppedAt(const std::string& stage) {
        const MainRoad::Summary summary = road->Finish();
        EXPECT_FALSE(summary.completed);
        EXPECT_EQ(summary.stoppedAt, stage);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Road summary: not completed; stopped at stage " +
                                                      std::to_string(Stage(stage) + 1) + " of 17, \"" +
                                                      stage + "\""));
        return summary;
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
        EXPECT_EQ(log.Count(LogLevel::Message, "Road [" + std::to_string(stage + 1) + "/17] " +
                                                   MainRoad::StageName(stage) + ":"),
                  1)
            << MainRoad::StageName(stage);
    // What the stages rest on happened, as the game tells it.
    for (const char* line :
         {"Splash: the video \"Splash_Studio\" was skipped", "Legal: done; the main menu follows",
          "Intro: skipped after", "Jory answers \"I will\"", "Grunt is defeated",
          // Each of the camp's grunts shows its health bar once the hero's blows land.
          "HUD: a health bar shows over Left Grunt", "HUD: a health bar shows over Middle Grunt",
          "HUD: a health bar shows over Right Grunt", "Mission log (\"Clear the forest camp\" completed)",
          "HUD: the phone rings; the extra controls offer \"Answer\"", "HUD: the phone stops ringing",
          "Ranger: \"The camp is gone. The forest thanks you, Jory.\"",
          "Conversation \"Conversations/ForestRangerCall\" ends"})
        EXPECT_TRUE(log.Contains(LogLevel::Message, line)) << line;
    // The finds on the way to the camp, each taken once: the trinket and the record report their
    // achievements to the platform.
    for (const char* line : {"Forest keepsakes: Jory takes the ranger's lost badge",
                             "Forest keepsakes: Jory takes the trinket \"Acorn whistle\"",
                             "Forest keepsakes: Jory takes the record \"Rain on leaves\"",
                             "Forest keepsakes: Jory takes a stat orb", "Unlocked Achievement Magpie",
                             "Unlocked Achievement Crate Digger"})
        EXPECT_EQ(log.Count(LogLevel::Message, line), 1) << line;

    // The camp fight had its combat music, and it ended with the fight.
    const std::vector<const engine::AudioInstanceRecord*> combat =
        engine::Audio::InstancesOf("event:/Music/Combat/Forest");
    ASSERT_FALSE(combat.empty()) << "the camp fight starts the forest's combat track";
    for (const engine::AudioInstanceRecord* track : combat) {
        EXPECT_EQ(track->lastStop, engine::AudioStopCause::AllowFadeOut);
        EXPECT_TRUE(track->released);
    }
    EXPECT_EQ(engine::Audio::InstancesOf("snapshot:/Combat/Forest").size(), combat.size());
    EXPECT_FALSE(FMODEventManager::HasPath("event:/Music/Combat/Forest"));
    // Nothing in the registry outlives its owner: what it holds is still running, and once the game
    // and every object in it have gone it holds no more than a fight's track (the combat music's
    // director is static).
    for (const auto& [path, instance] : FMODEventManager::AllEvents())
        EXPECT_TRUE(instance.IsValid()) << path << " is registered after its owner released it";
    EXPECT_EQ(FMODEventManager::GetEventInstances("event:/Ambience/Forest").size(), 1u)
        << "the forest's ambience bed runs while the forest is in, ready for designers' weather";
    // Under it, the game's music: the tutorial's track, the tutorial mission being still ahead.
    EXPECT_FALSE(engine::Audio::InstancesOf("event:/Music/Tutorial").empty());
    // Back at the camp after Continue: its fires crackle again, and the forest track's camp part is
    // kept for when the forest's own track plays.
    const std::vector<const engine::AudioInstanceRecord*> fires =
        engine::Audio::InstancesOf(veyran::content::kForestCampFiresPath);
    ASSERT_GE(fires.size(), 2u) << "the first visit's and Continue's";
    EXPECT_EQ(fires.back()->state, engine::AudioPlaybackState::Playing);
    EXPECT_EQ(fires.front()->lastStop, engine::AudioStopCause::AllowFadeOut) << "the quit took the camp away";
    float campPart = -1;
    for (const Music::MusicRegion& region : Music::regions())
        for (const Music::MusicParameter& parameter : region.binaryParameters)
            if (region.eventPath == "event:/Music/Forest" && parameter.id == "Forest_Camp")
                campPart = parameter.value;
    EXPECT_EQ(campPart, 1);

    // The state after Continue is the saved game's, read back from the slot.
    const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(ForestMission());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->missionState, Missions::MissionState::Complete);
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampFound), 1);
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampCleared), 1);
    EXPECT_EQ(CustomValues::GetCustomValue(kForestRangerCall), 0) << "the call was taken before the quit";
    EXPECT_EQ(log.Count(LogLevel::Message, "HUD: the phone rings"), 1) << "and is not rung again";
    EXPECT_EQ(Coins::coins(), kForestStoryCoins);
    EXPECT_NE(engine::Scenes::GetSceneByName("Game"), nullptr);
    const engine::GameObject* jory = engine::GameObject::Find("Jory");
    ASSERT_NE(jory, nullptr);
    EXPECT_GT(jory->transform().position().z, veyran::content::kForestCampEdgeZ)
        << "at the camp, where he was saved";
    EXPECT_TRUE(Trinkets::HasTrinket(veyran::content::ForestTrinket()));
    EXPECT_TRUE(Records::HasRecord(veyran::content::ForestRecord()));
    EXPECT_TRUE(CollectableSaving::IsCollected(veyran::content::kForestBadgeID));
    EXPECT_TRUE(CollectableSaving::IsCollected(veyran::content::ForestStatOrb()->id));
    EXPECT_EQ(Stats::pendingPoints(), 1) << "the orb's point waits for the stat-choice popup";

    EXPECT_THAT(summary.scenesVisited, IsSupersetOf({"Master", "CameraFade", "Splash", "Legal", "MainMenu",
                                                     "Overworld", "Cinematic", "Game", "Overworld_Forest"}));
    EXPECT_THAT(summary.missionsCompleted, ElementsAre("Clear the forest camp"));
    EXPECT_EQ(summary.coins, kForestStoryCoins);
    EXPECT_GT(summary.saves, 0);
    EXPECT_EQ(summary.errors, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Road summary: completed, all 17 stages"));

    road.reset();
    runtime.reset();
    for (const auto& [path, instance] : FMODEventManager::AllEvents())
        EXPECT_EQ(instance, CombatMusic::eventInstance()) << path << " outlived its owner";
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

// A call still ringing when the session ends (never answered, and the pause menu stays shut while it
// rings) was saved pending with the mission's completion: the next session's Continue queues it again
// once the game scene has started, and it rings; answered then, it is taken for good.
TEST_F(MainRoadTest, ACallLeftRingingWhenTheSessionEndsRingsAgainAfterContinue) {
    constexpr int kPastTheQuit = 4300;  // the script's quit is at frame 4080
    Play("at 63.6 tap key E", kPastTheQuit);
    ASSERT_TRUE(log.Contains(LogLevel::Message, "Road [13/17] the ranger calls:"));
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Game menu: open")) << "refused while the phone rings";
    road.reset();
    Relaunch();
    log.Clear();

    // The splash videos, the title, and Continue, on which a saved game's menu opens; then the call.
    veyran::testing::PlayScriptText(
        "at 0.5 tap key Return\nat 1.0 tap key Return\nat 10 tap key Return\nat 11 tap key Return\n"
        "at 30 tap key E\nat 32.5 tap key Return\n",
        "continue.input");
    runtime->Boot(MainRoad::kFirstScene);
    StepFrames(60 * 29, kRunnerFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Main menu: [Continue] New Game"));
    EXPECT_EQ(CustomValues::GetCustomValue(kForestRangerCall), 1) << "the call was saved pending";
    EXPECT_EQ(log.Count(LogLevel::Message, "HUD: the phone rings"), 1);
    StepFrames(60 * 5, kRunnerFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Conversation \"Conversations/ForestRangerCall\" ends"));
    EXPECT_EQ(CustomValues::GetCustomValue(kForestRangerCall), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A road cut short stops at the first stage it could not reach, and says so as an error: each stage
// of the road is a check that holds the road back until the player has done what it names. A cut is
// a press left out of the script, or a run that ends before the stage's moment.
struct CutCase {
    const char* name;
    const char* dropped;  // the script's line left out, or ""
    int frames;           // of the runner's frames played
    const char* stoppedAt;
};

class MainRoadCutTest : public MainRoadTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(MainRoadCutTest, StopsAtTheStageThePlayerNeverReached) {
    Play(GetParam().dropped, GetParam().frames);
    const MainRoad::Summary summary = FinishStoppedAt(GetParam().stoppedAt);
    EXPECT_EQ(summary.errors, 0) << "a road not walked is no error of the game";
}

// The moments of the shipped road, in runner frames: the splash videos end at frame 76, the legal
// screens at 471, the menu is up at 475, the intro begins at 725 and is over at 875, the forest in at 1357,
// the camp found at 2518 and fought off at 3099, the phone rings at 3220. A call never answered, or
// never ended, keeps the pause menu shut, so the game is never left.
INSTANTIATE_TEST_SUITE_P(
    Cuts, MainRoadCutTest,
    ::testing::Values(CutCase{"BeforeTheSplashVideosEnd", "", 60, "splash screens"},
                      CutCase{"BeforeTheLegalScreensEnd", "", 300, "legal screens"},
                      CutCase{"BeforeTheMenuIsUp", "", 473, "main menu"},
                      CutCase{"BeforeTheIntroBegins", "", 700, "new game"},
                      CutCase{"BeforeTheIntroEnds", "", 780, "intro"},
                      CutCase{"BeforeTheForestIsIn", "", 1200, "the forest"},
                      CutCase{"NoWalkToTheRanger", "at 29.5 press key W", kRunnerFrames, "the ranger"},
                      CutCase{"TheFirstAnswer", "at 35.7 tap key S", kRunnerFrames, "the errand"},
                      CutCase{"NoWalkToTheCamp", "at 39.0 press key W", kRunnerFrames, "the camp found"},
                      CutCase{"BeforeTheFightIsOver", "", 3000, "the camp fought off"},
                      CutCase{"BeforeThePhoneRings", "", 3200, "the ranger calls"},
                      CutCase{"NoAnswer", "at 63.6 tap key E", kRunnerFrames, "the call is answered"},
                      CutCase{"TheCallNeverEnds", "at 66   tap key Return", kRunnerFrames,
                              "back at the menu"},
                      CutCase{"NoQuit", "at 68   tap key F", kRunnerFrames, "back at the menu"},
                      CutCase{"NoContinue", "at 72   tap key Return", kRunnerFrames, "continued"}),
    veyran::testing::CaseName());

// The stages a cut cannot hold back, because the game meets them on the frame of the stage before,
// are held back by a world changed behind the player's back.

// A mission failed once the camp is found: the camp still falls, but no mission was completed.
TEST_F(MainRoadTest, AFailedMissionIsNoCompletedOne) {
    Play("", kRunnerFrames, "the camp found", [] { Missions::FailMission(ForestMission()); });
    FinishStoppedAt("mission completed");
}

// The store's folder turned into a plain file once the mission is complete: every save after it
// fails. Those requests are no saves, nor are the saves that landed before the mission's end, so the
// save stage is not passed; and every error the failed writes logged is counted in the summary.
TEST_F(MainRoadTest, SavesThatDidNotReachTheDiskDoNotPassTheSaveStage) {
    Play("", kRunnerFrames, "mission completed", [this] {
        std::filesystem::remove_all(folder / "Save");
        std::ofstream(folder / "Save") << "not a folder";
    });
    const int errorsLogged = log.Count(LogLevel::Error);
    const MainRoad::Summary summary = FinishStoppedAt("the save");
    EXPECT_GT(errorsLogged, 0);
    EXPECT_EQ(summary.errors, errorsLogged);
    EXPECT_GT(summary.failedSaves, 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Message, fmt::format("Road summary: errors logged: {},", errorsLogged)));
    EXPECT_TRUE(log.Contains(LogLevel::Message,
                             fmt::format("Road summary: saves written: {} chunk files ({} more failed)",
                                         summary.saves, summary.failedSaves)));
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Game: saved, Jory's place (-0.6"))
        << "a save that did not land is not told as one";
}

// The game scene brought back as the quit ends: the menu is up, but the game was not left.
TEST_F(MainRoadTest, TheMenuWithTheGameSceneStillLoadedIsNotBackAtTheMenu) {
    Play("", kRunnerFrames, "the save", [] {
        Quitting::quitToMenuEvent().AddListener(
            [] { engine::Scenes::LoadSceneImmediate("Game", engine::LoadSceneMode::Additive); });
    });
    FinishStoppedAt("back at the menu");
}

// What Continue restores is checked against what was saved: each outcome of the road, changed in the
// stored slot while the player is at the menu, is found out and named.
struct TamperCase {
    const char* name;
    const char* key;      // the stored chunk
    const char* written;  // a piece of its stored text
    const char* instead;  // what it becomes
    const char* named;    // the difference the road names
};

class MainRoadRestoreTest : public MainRoadTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(MainRoadRestoreTest, ContinueThatDoesNotFindTheSavedGameIsNotRestored) {
    const TamperCase& tamper = GetParam();
    Play("", kRunnerFrames, "back at the menu", [&tamper] {
        std::string text = PlayerPrefs::GetString(tamper.key);
        const size_t at = text.find(tamper.written);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string_view(tamper.written).size(), tamper.instead);
        ASSERT_TRUE(PlayerPrefs::SetString(tamper.key, text));
        ASSERT_TRUE(PlayerPrefs::Save());
    });
    FinishStoppedAt("restored");
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Road: after Continue, ") + tamper.named));
}

INSTANTIATE_TEST_SUITE_P(
    Tampered, MainRoadRestoreTest,
    ::testing::Values(
        TamperCase{"MissionNotComplete", "saving.slot1.missions", R"("intArrayValues":[{"values":[2]}])",
                   R"("intArrayValues":[{"values":[0]}])",
                   "the mission \"Clear the forest camp\" is not complete"},
        TamperCase{"CampNotFound", "saving.slot1.customValues", "[1,1,0]", "[0,1,0]",
                   "the custom value \"Forest.CampFound\" is 0, not 1"},
        TamperCase{"CampNotCleared", "saving.slot1.customValues", "[1,1,0]", "[1,0,0]",
                   "the custom value \"Forest.CampCleared\" is 0, not 1"},
        TamperCase{"CallNotTaken", "saving.slot1.customValues", "[1,1,0]", "[1,1,1]",
                   "the custom value \"Forest.RangerCall\" is 1, not 0"},
        TamperCase{"PurseChanged", "saving.slot1.coins", "[30]", "[12]", "the purse holds 12 coins, not 30"},
        TamperCase{"PlaceChanged", "saving.slot1.player", "32.999", "12.999",
                   "Jory stands at (-0.6, -0.0, 13.0)"}),
    veyran::testing::CaseName());

}  // namespace
