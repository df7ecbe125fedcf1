#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/form_world.h"
#include "story/missions/missions.h"

namespace {

// A mission may take forms away for its length (a game event disables them); leaving it by a quit
// or a failure gives the lead player all of them back.
class MissionFormsTest : public forms_test::FormWorld, public ::testing::WithParamInterface<std::string> {};

TEST_P(MissionFormsTest, LeavingARunningMissionEnablesEveryFormAgain) {
    MakePlayer("Jory");  // the lead player
    auto* mission = engine::Assets::Create<MissionData>("Errand");
    Missions::StartMission(mission);
    Send(events.disableEvent.Get(), grolt);
    ASSERT_FALSE(Actor_Transformation::IsEnabled(grolt));
    if (GetParam() == "Quit")
        Missions::QuitMission(mission);
    else
        Missions::FailMission(mission);
    EXPECT_TRUE(Actor_Transformation::IsEnabled(grolt));

    Send(events.disableEvent.Get(), grolt);
    Missions::QuitMission(mission);  // not running any more: the forms come back all the same
    EXPECT_TRUE(Actor_Transformation::IsEnabled(grolt));
}

INSTANTIATE_TEST_SUITE_P(Ends, MissionFormsTest, ::testing::Values("Quit", "Fail"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
