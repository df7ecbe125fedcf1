/*
 * Checks that a crate pushed onto a finish cell fires the finisher's events once, each after its
 * own delay, and that a finisher without a collision checker logs an error. The finish is added to
 * the board held in `grid`, so Board() has to run first.
 */
#include "player/traversal/push_puzzle_finisher.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "push_pull_world.h"
#include "support/game_event_recorder.h"

namespace push_pull_test {
namespace {

using veyran::testing::GameEventRecorder;

class PushPuzzleFinisherTest : public PushPullWorld {
protected:
    PushPuzzleFinisher* Finish(Vector2Int cell) {
        return veyran::content::AddPushPuzzleFinish(*grid, {cell, {}});
    }

    GameEventRecorder doorOpens{"Door Opens"};
    GameEventRecorder cheer{"Cheer"};
};

TEST_F(PushPuzzleFinisherTest, ACrateReachingTheFinishFiresEveryEventAfterItsOwnDelay) {
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {0, 1});
    PushPuzzleFinisher* finisher = Finish({2, 1});
    auto door = doorOpens.Send(1);
    door.delayType = Corvo::Common::GameEvents::TimeType::Scaled;
    finisher->SetEvents({cheer.Send(0.5f), door});
    StepFrames(1);

    // Each push moves the crate one cell in 0.5 s, so 0.6 s lets the first end before the second
    // takes it from column 1 to the finish in column 2.
    crate->TryMove({1, 0}, MoveType::Push);
    StepSeconds(0.6f);
    crate->TryMove({1, 0}, MoveType::Push);
    StepSeconds(0.3f);  // overlapping the finish since about 0.22 s into this move
    EXPECT_TRUE(cheer.empty());
    // Counted from the overlap at about 0.22 s, the cheer is due at 0.72 s and the door at 1.22 s;
    // the checks at 0.3, 0.8 and 1.3 s fall between them.
    StepSeconds(0.5f);
    EXPECT_EQ(cheer.count(), 1u);
    EXPECT_TRUE(doorOpens.empty());
    StepSeconds(0.5f);  // both began at once: the door's second is up, not the cheer's half plus it
    EXPECT_EQ(doorOpens.count(), 1u);

    crate->TryMove({-1, 0}, MoveType::Push);
    StepSeconds(1);
    crate->TryMove({1, 0}, MoveType::Push);
    StepSeconds(2);
    EXPECT_EQ(cheer.count(), 1u);  // the same crate coming back ends nothing again
    EXPECT_EQ(doorOpens.count(), 1u);
}

TEST_F(PushPuzzleFinisherTest, AFinisherWithoutACheckerSaysSo) {
    engine::GameObject::Create("Lonely")->AddComponent<PushPuzzleFinisher>();
    StepFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "PushPuzzleFinisher on \"Lonely\": it has no collision checker"));
}

}  // namespace
}  // namespace push_pull_test
