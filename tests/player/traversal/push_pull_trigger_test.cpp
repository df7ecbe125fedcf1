#include "player/traversal/push_pull_trigger.h"

#include <gtest/gtest.h>

#include "push_pull_world.h"
#include "support/game_event_recorder.h"

namespace push_pull_test {
namespace {

using veyran::testing::GameEventRecorder;

class PushPullTriggerTest : public PushPullWorld {
protected:
    GameEventRecorder solved{"Crate Placed"};
};

TEST_F(PushPullTriggerTest, FiresOnceWhenItsCrateTakesItsCell) {
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {0, 1});
    PushPullBox* stranger = CrateAt("Stranger", {1, 0});
    PushPullTrigger* goal = Goal(crate, {1, 1});
    goal->SetGameEventTriggers({solved.Send()});
    StepFrames(2);
    ASSERT_TRUE(stranger->TryMove({0, 1}, MoveType::Push));  // another crate on the goal does nothing
    StepSeconds(1);
    ASSERT_TRUE(stranger->TryMove({0, -1}, MoveType::Push));
    StepSeconds(1);
    EXPECT_TRUE(solved.empty());

    ASSERT_TRUE(crate->TryMove({1, 0}, MoveType::Push));
    StepFrames(1);  // it has the cell from the move's start, gliding or not
    EXPECT_EQ(solved.count(), 1u);
    EXPECT_TRUE(goal->triggered());

    StepSeconds(1);
    crate->TryMove({1, 0}, MoveType::Push);
    StepSeconds(1);
    crate->TryMove({-1, 0}, MoveType::Push);
    StepSeconds(1);
    EXPECT_EQ(solved.count(), 1u);  // never again while the scene stays
}

TEST_F(PushPullTriggerTest, AGoalWithoutACrateOrOffABoardNeverFires) {
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {0, 0});
    PushPullTrigger* empty = Goal(nullptr, {0, 0});
    empty->SetGameEventTriggers({solved.Send()});
    PushPullTrigger* lost = Goal(crate, {0, 0});
    lost->transform().SetParent(nullptr);  // its cell would be (0, 0), where the crate stands
    lost->SetGameEventTriggers({solved.Send()});
    PushPullBox* doomed = CrateAt("Doomed", {2, 2});
    PushPullTrigger* orphan = Goal(doomed, {2, 2});
    orphan->SetGameEventTriggers({solved.Send()});
    engine::DestroyImmediate(&doomed->gameObject());
    StepFrames(3);
    EXPECT_TRUE(solved.empty());
}

// A goal whose crate arrives while a player holds it: tests/player/traversal/actor_push_pull_test.cpp.

}  // namespace
}  // namespace push_pull_test
