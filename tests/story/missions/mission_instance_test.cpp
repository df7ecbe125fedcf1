/*
 * Runs missions through the log and watches the objects they spawn: a mission instance and, under
 * it, the instance of the current step. The first tests end a running mission in several ways and
 * check that both objects go with it. The others count step updates while custom values change, to
 * show which changes a running step reports. Frames are stepped by hand, since a step reports from
 * its frames and not from the call that starts the mission.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/custom_values.h"
#include "story/missions/mission_fixture.h"
#include "story/missions/mission_instance.h"
#include "story/missions/mission_step_instance.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace missions_test {
namespace {

using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class MissionInstanceTest : public MissionsTest {
protected:
    static MissionStepData::MissionGoal Goal(const std::string& customValueID, int32_t valueNeeded) {
        MissionStepData::MissionGoal goal;
        goal.customValueID = customValueID;
        goal.valueNeeded = valueNeeded;
        return goal;
    }
    // Dereferences the log entry unchecked, so the mission must be in the log when this is called.
    MissionInstance* InstanceOf(const MissionData* mission) {
        return Missions::GetMissionLogEntry(mission)->missionInstance.Get();
    }
};

// ---- the templates live exactly as long as the mission runs ---------------------------------------

struct EndCase {
    std::string name;
    // Gets the running mission; the "Clear" case ignores it because it empties the whole log.
    std::function<void(MissionData*)> end;
};

class MissionEndTest : public MissionInstanceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MissionEndTest, EndingTheMissionRemovesItsTemplateAndItsStepWithIt) {
    MissionData* mission = Mission("Errand");
    Missions::StartMission(mission);
    // A Ref reads as null once its object is destroyed, so it can still be asked after the mission
    // has ended, where a raw pointer would dangle.
    const engine::Ref<MissionInstance> instance = InstanceOf(mission);
    ASSERT_TRUE(instance.Get());
    // Moves on to the second step, so that a later restart at step 0 shows that progress was not
    // carried over.
    Missions::SetMissionStep(mission->missionSteps[1].Get());
    const engine::Ref<MissionStepInstance> step = instance->currentStepInstance();
    ASSERT_TRUE(step.Get());
    EXPECT_EQ(step->missionStepData(), mission->missionSteps[1].Get());
    EXPECT_EQ(step->parentMissionData(), mission);

    GetParam().end(mission);
    StepFrames(1);
    EXPECT_FALSE(instance.Get());
    EXPECT_FALSE(step.Get());

    // StateOf reads through the mission's log entry, which can't be relied on once the log has
    // been cleared.
    if (GetParam().name == "Clear") return;
    // Running it again brings both back from the first step, fresh.
    if (StateOf(mission) == MissionState::NotStarted) {
        Missions::StartMission(mission);
        ASSERT_NE(InstanceOf(mission), nullptr);
        EXPECT_NE(InstanceOf(mission), instance.Get());
        EXPECT_EQ(InstanceOf(mission)->currentStep(), mission->missionSteps[0].Get());
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, MissionEndTest,
                         ::testing::Values(EndCase{"Complete", &Missions::CompleteMission},
                                           EndCase{"Quit", &Missions::QuitMission},
                                           EndCase{"Fail", &Missions::FailMission},
                                           EndCase{"Clear", [](MissionData*) { Missions::ClearMissions(); }}),
                         veyran::testing::CaseName());

TEST_F(MissionInstanceTest, AStepTemplateMovedOutFromUnderItsMissionStillGoesWithIt) {
    MissionData* mission = Mission("Errand");
    Missions::StartMission(mission);
    const engine::Ref<MissionStepInstance> step = InstanceOf(mission)->currentStepInstance();
    // Without a parent, the step no longer goes just because the mission's object does; the end of
    // the mission has to remove it as well.
    step->transform().SetParent(nullptr);
    Missions::QuitMission(mission);
    StepFrames(2);
    EXPECT_FALSE(step.Get());
}

// ---- the goal watch -------------------------------------------------------------------------------

// The step tells the log when its first goal's custom value changes: once in its first frame, then
// only on changes; a respawned step (the same step set again) tells once more.
TEST_F(MissionInstanceTest, TheStepReportsItsFirstGoalOnceAtFirstAndThenOnEveryChange) {
    MissionData* mission = Mission("Errand");
    MissionStepData* gather = mission->missionSteps[0].Get();
    gather->goals.push_back(Goal("Errand.Apples", 3));
    gather->goals.push_back(Goal("Errand.Pears", 1));
    // Recording begins before the mission starts, so a report made during StartMission would be
    // counted too.
    EventRecorder updates(Missions::stepUpdatedEvent());

    Missions::StartMission(mission);
    EXPECT_EQ(updates.count(), 0u) << "nothing before the step's first frame";
    StepFrames(1);
    ASSERT_EQ(updates.count(), 1u);
    EXPECT_EQ(updates.last().Get(), gather);
    // Three frames with no change: a step reporting every frame would bring the count to 4.
    StepFrames(3);
    EXPECT_EQ(updates.count(), 1u);

    CustomValues::SetCustomValue("Errand.Pears", 1);  // not the first goal
    StepFrames(1);
    EXPECT_EQ(updates.count(), 1u);
    // 2 of 3 apples: a change is reported even when it doesn't complete the goal.
    CustomValues::SetCustomValue("Errand.Apples", 2);
    StepFrames(1);
    EXPECT_EQ(updates.count(), 2u);
    EXPECT_FALSE(Missions::IsGoalComplete(gather, 0));
    CustomValues::SetCustomValue("Errand.Apples", 3);
    StepFrames(1);
    EXPECT_EQ(updates.count(), 3u);
    EXPECT_TRUE(Missions::IsGoalComplete(gather, 0));
    EXPECT_EQ(Missions::GetGoalProgress(gather, 0), 3);

    // The new step instance has not reported yet, so it does so in its first frame although Apples
    // is still 3: the count goes from 3 to 4, and the second frame adds nothing.
    Missions::SetMissionStep(gather);  // respawned
    StepFrames(2);
    EXPECT_EQ(updates.count(), 4u);
}

struct SilentStepCase {
    std::string name;
    bool goal;
    std::string customValueID;
};

class SilentStepTest : public MissionInstanceTest, public ::testing::WithParamInterface<SilentStepCase> {};

TEST_P(SilentStepTest, AStepWithoutAGoalValueToWatchNeverReports) {
    MissionData* mission = Mission("Errand");
    // With `goal` false the step has no goals at all, and customValueID is unused.
    if (GetParam().goal) mission->missionSteps[0]->goals.push_back(Goal(GetParam().customValueID, 1));
    EventRecorder updates(Missions::stepUpdatedEvent());
    Missions::StartMission(mission);
    StepFrames(2);
    // Neither case names this value, so changing it while the step runs must not cause a report.
    CustomValues::SetCustomValue("Errand.Apples", 4);
    StepFrames(2);
    EXPECT_EQ(updates.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, SilentStepTest,
                         ::testing::Values(SilentStepCase{"NoGoals", false, ""},
                                           SilentStepCase{"FirstGoalNamesNoValue", true, ""}),
                         veyran::testing::CaseName());

}  // namespace
}  // namespace missions_test
