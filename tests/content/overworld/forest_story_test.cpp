// The forest's story played from the main menu as
// `./run play --scene MainMenu --input-script app/forest_story.input` plays it: a new game, the
// ranger's errand taken in conversation, the camp's edge crossed and the camp fought off.

#include <gtest/gtest.h>

#include <string>

#include "content/overworld/forest_story.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/economy/coins.h"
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

}  // namespace
