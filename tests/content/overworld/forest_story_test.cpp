// The forest's story played from the main menu as
// `./run play --scene MainMenu --input-script app/forest_story.input` plays it: a new game, the
// ranger's errand taken in conversation, the camp's edge crossed and the camp fought off.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/overworld/forest_story.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/economy/coins.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/save_system_fixture.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_instance.h"
#include "story/missions/missions.h"
#include "support/shipped_script.h"

namespace {

using engine::LogLevel;
using veyran::content::ForestMission;
using veyran::content::kForestCampCleared;
using veyran::content::kForestCampFound;
using veyran::content::kForestStoryCoins;

class ForestStoryTest : public veyran::testing::SaveSystemTest {
protected:
    // The shipped script, its line `drop` (when given) left out.
    void Launch(const std::string& drop = "") {
        veyran::testing::PlayScriptText(veyran::testing::ShippedScriptText("forest_story.input", drop),
                                        "forest story");
        runtime->Boot("MainMenu");
    }
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    static const Missions::MissionLogEntry* Entry() { return Missions::GetMissionLogEntry(ForestMission()); }
    static const MissionStepData* CurrentStep() {
        const Missions::MissionLogEntry* entry = Entry();
        const MissionInstance* instance = entry ? entry->missionInstance.Get() : nullptr;
        return instance ? instance->currentStep() : nullptr;
    }

    // The story as the save folder holds it, read from the files as the next launch reads them: the
    // purse, and the mission's stored state (-1 while it is not stored).
    struct Stored {
        int32_t coins = 0;
        int32_t mission = -1;
    };
    Stored StoredStory() const {
        const std::map<std::string, std::string> files = SaveFiles();
        const auto read = [&files](const char* file) {
            std::string error;
            std::vector<std::string> notes;
            const auto found = files.find(file);
            return SaveChunk::SavableValues::FromJson(found == files.end() ? "" : found->second, error,
                                                      notes);
        };
        Stored stored;
        if (const auto purse = read("saving.slot1.coins.sav")) stored.coins = purse->GetInt("Coins");
        if (const auto missions = read("saving.slot1.missions.sav")) {
            const std::vector<std::string>& ids = missions->GetStringArray("ids")->values;
            const std::vector<int32_t>& states = missions->GetIntArray("states")->values;
            for (size_t i = 0; i < ids.size() && i < states.size(); ++i)
                if (ids[i] == "ClearTheForestCamp") stored.mission = states[i];
        }
        return stored;
    }
    // Plays the shipped story frame by frame until the camp has fallen and the mission is complete.
    // Every frame from the camp's edge on, the save folder is checked: no write lands the reward in
    // the stored purse while the stored mission is not complete, which is the one stored game that
    // a Continue would complete and pay again.
    void PlayUntilTheMissionCompletes() {
        Launch();
        PlayTo(35);
        while (engine::Time::unscaledTime() < 55 &&
               !(Entry() && Entry()->missionState == Missions::MissionState::Complete)) {
            StepFrames(1);
            const Stored stored = StoredStory();
            if (stored.coins >= kForestStoryCoins) {
                ASSERT_EQ(stored.mission, static_cast<int32_t>(Missions::MissionState::Complete))
                    << "the reward is stored before the completion, at " << engine::Time::unscaledTime()
                    << " s";
            }
        }
        ASSERT_EQ(Entry()->missionState, Missions::MissionState::Complete);
    }
    // A new launch on the same folder whose player picks Continue, played for `seconds`.
    void Continue(float seconds) {
        Relaunch();
        log.Clear();
        veyran::testing::PlayScriptText("at 2 tap key Return\nat 3 tap key Return\n", "continue");
        runtime->Boot("MainMenu");
        PlayTo(seconds);
    }
};

TEST_F(ForestStoryTest, TheRangersErrandIsTakenTheCampFoundAndFoughtOffAndTheCompletionPaysCoins) {
    Launch();
    PlayTo(30);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Ranger: \"Grunts have made camp up the road"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Message,
                     "Ranger asks: \"Will you drive them out of the forest?\" (\"Not now\", \"I will\")"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory answers \"I will\""));
    ASSERT_NE(Entry(), nullptr) << "the willing answer gives the mission";
    EXPECT_EQ(Entry()->missionState, Missions::MissionState::InProgress);
    ASSERT_NE(CurrentStep(), nullptr);
    EXPECT_EQ(CurrentStep(), ForestMission()->missionSteps[0].Get());
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampFound), 0);
    const int32_t coinsBefore = Coins::coins();

    PlayTo(36);
    EXPECT_TRUE(
        log.Contains(LogLevel::Message, "Trigger volume \"Forest Camp Edge\": Jory reaches the grunt camp"));
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampFound), 1);
    EXPECT_EQ(CurrentStep(), ForestMission()->missionSteps[1].Get()) << "the edge moves the mission on";
    EXPECT_EQ(Entry()->missionState, Missions::MissionState::InProgress);
    EXPECT_EQ(Coins::coins(), coinsBefore) << "nothing is paid before the camp falls";

    PlayTo(50);
    EXPECT_EQ(log.Count(LogLevel::Message, "Grunt is defeated"), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "The forest camp is defeated"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Mission log (\"Clear the forest camp\" completed)"));
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampCleared), 1);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->missionState, Missions::MissionState::Complete);
    EXPECT_EQ(Coins::coins(), coinsBefore + kForestStoryCoins);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Turned down, the errand is never given: the camp still wakes and falls, but no step moves and the
// purse is not paid.
TEST_F(ForestStoryTest, TurningTheRangerDownGivesNoMissionAndTheCampPaysNothing) {
    Launch("at 28.2 tap key S");
    PlayTo(30);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory answers \"Not now\""));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Ranger: \"Then keep to the clearing.\""));
    EXPECT_EQ(Entry(), nullptr);
    const int32_t coinsBefore = Coins::coins();
    PlayTo(50);
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampFound), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "The forest camp is defeated"));
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Mission log"));
    EXPECT_EQ(Coins::coins(), coinsBefore);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The game closed at a moment after the camp fell (the player shuts it down), and continued: the
// mission is complete and its reward is in the purse exactly once, whether the close came on the
// frame of the completion, after the purse's own save or after the slot's.
class ForestStoryCloseTest : public ForestStoryTest, public ::testing::WithParamInterface<float> {};

TEST_P(ForestStoryCloseTest, ClosedAfterTheCampFallsAndContinuedTheRewardIsInThePurseOnce) {
    PlayUntilTheMissionCompletes();
    const float completed = engine::Time::unscaledTime();
    PlayTo(completed + GetParam());
    ASSERT_EQ(Coins::coins(), kForestStoryCoins);

    Continue(25);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "RegionLoading: the saved chunks have loaded."));
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->missionState, Missions::MissionState::Complete);
    EXPECT_EQ(CustomValues::GetCustomValue(kForestCampCleared), 1);
    EXPECT_EQ(Coins::coins(), kForestStoryCoins);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Seconds between the completion and the close: at once (the purse's own save is a second away),
// between the purse's save and the slot's, and after both.
INSTANTIATE_TEST_SUITE_P(Moments, ForestStoryCloseTest, ::testing::Values(0.0f, 1.2f, 3.0f));

}  // namespace
