/*
 * Checks a follower that moves its object along a path, easing its speed toward the one set for
 * its speed state. The fixture makes a follower with known speeds and acceleration; a test hands
 * it a straight path through MoveMe, steps time, and compares path position, speed and transform.
 * Two kinds of stop are kept apart: a motionless state keeps the run alive at zero speed, while
 * StopMe, switching off or reaching the end finishes it. Only reaching the end raises the
 * StopMoving event, which a recorder counts.
 */
#include "world/movers/path_follower_obj.h"

#include <gtest/gtest.h>

#include "movers_world.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using veyran::testing::PrintTo;
using State = PathFollowerObj::SpeedState;
using veyran::testing::EventRecorder;

class PathFollowerObjTest : public movers_test::MoversWorld {
protected:
    // Speeds 2, 4 and 8 m/s; 10 m/s² reaches any of them within a second.
    PathFollowerObj* Follower(State state = State::normal) {
        engine::GameObject* object = engine::GameObject::Create("Follower");
        // Well off the paths, which run along x from the origin, so a follower that kept its old
        // place as an offset would show z = 30.
        object->transform().SetPosition({0, 0, 30});
        auto* follower = object->AddComponent<PathFollowerObj>();
        follower->SetSpeeds(2, 4, 8);
        follower->SetAcceleration(10);
        follower->SetSpeedState(state);
        return follower;
    }
};

struct StateCase {
    const char* name;
    State state;
    float speed;  // m/s once settled
};

// Runs the same easing check once for each speed state, using the fixture's Follower.
class PathFollowerSpeedTest : public PathFollowerObjTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PathFollowerSpeedTest, EasesToItsStatesSpeedAtTheAcceleration) {
    PathFollowerObj* follower = Follower(GetParam().state);
    // At most 8 m/s for about two seconds covers under 20 m, so the end of the path plays no part.
    follower->MoveMe(StraightPath(1000));
    StepSeconds(0.1f);
    // After 0.1 s at 10 m/s² the speed is 1 m/s, or 0 for the motionless case. The tolerance
    // covers one frame more or less, which is 0.2 m/s.
    EXPECT_NEAR(follower->speed(), std::min(1.0f, GetParam().speed), 0.25f) << "a second of easing is 10 m/s";
    // The highest speed, 8 m/s, needs 0.8 s, so each state has settled by now.
    StepSeconds(1);
    EXPECT_NEAR(follower->speed(), GetParam().speed, 1e-4f);
    EXPECT_EQ(follower->targetSpeed(), GetParam().speed);
    const float before = follower->pathPosition();
    StepSeconds(1);
    // Over one second at a settled speed, the metres covered equal the speed.
    EXPECT_NEAR(follower->pathPosition() - before, GetParam().speed, 1e-2f);
    // The path starts at the origin and runs along x, so x and the distance along the path are the
    // same number.
    EXPECT_NEAR(follower->transform().position().x, follower->pathPosition(), 1e-3f);
    EXPECT_NEAR(follower->transform().position().z, 0, 1e-4f)
        << "placed on the path, not offset from where it was";
}

INSTANTIATE_TEST_SUITE_P(States, PathFollowerSpeedTest,
                         ::testing::Values(StateCase{"Slow", State::slow, 2},
                                           StateCase{"Normal", State::normal, 4},
                                           StateCase{"Fast", State::fast, 8},
                                           StateCase{"Motionless", State::motionless, 0}),
                         veyran::testing::CaseName());

TEST_F(PathFollowerObjTest, MotionlessStopsAtOnceAndItAcceleratesFromZeroAfterwards) {
    PathFollowerObj* follower = Follower(State::fast);
    follower->MoveMe(StraightPath(1000));
    StepSeconds(2);
    ASSERT_NEAR(follower->speed(), 8, 1e-4f);

    // Unlike StopMe, this only changes the speed state: the speed drops to zero without easing,
    // and the follower keeps its path and stays in its run.
    follower->StopFollower();
    StepFrames(1);
    EXPECT_EQ(follower->speed(), 0);
    EXPECT_EQ(follower->speedState(), State::motionless);
    const float stoppedAt = follower->pathPosition();
    StepSeconds(1);
    EXPECT_EQ(follower->pathPosition(), stoppedAt);
    EXPECT_TRUE(follower->moving()) << "still on its path, at no speed";

    // No new MoveMe is needed, since the run never ended.
    follower->SetSpeedState(State::slow);
    StepFrames(1);
    EXPECT_NEAR(follower->speed(), 0.2f, 1e-4f);  // 10 m/s² over one 0.02 s frame
    // Slowing down eases too.
    follower->SetSpeedState(State::fast);
    StepSeconds(1);
    follower->SetSpeedState(State::normal);
    StepFrames(1);
    // One frame of easing takes 0.2 m/s off the 8 m/s reached before; a jump would read 4.
    EXPECT_NEAR(follower->speed(), 7.8f, 1e-4f);
}

TEST_F(PathFollowerObjTest, PastTheEndItHoldsTheLastPointRaisesStopMovingOnceAndStops) {
    PathFollowerObj* follower = Follower(State::fast);
    EventRecorder<> stops(follower->StopMoving());
    follower->MoveMe(StraightPath(5));
    // It reaches 8 m/s after 0.8 s and 3.2 m, then covers the other 1.8 m in about 0.23 s, so the
    // end comes a little after one second.
    StepSeconds(3);
    EXPECT_EQ(stops.count(), 1u);
    EXPECT_FALSE(follower->moving());
    // The path position is left beyond the end; only the object's place is held at the last point,
    // as the next check shows.
    EXPECT_GT(follower->pathPosition(), 5);
    EXPECT_NEAR(follower->transform().position().x, 5, 1e-4f);
    StepSeconds(1);
    EXPECT_EQ(stops.count(), 1u);

    // A second run starts over from the start of the path given, at the speed it had.
    follower->MoveMe(StraightPath(100, "Second path"));
    EXPECT_TRUE(follower->moving());
    // One step at 8 m/s is 0.16 m, so the limit allows a single step at most, while a position
    // kept from the first run would be over 5.
    EXPECT_LT(follower->pathPosition(), 0.2f);
}

TEST_F(PathFollowerObjTest, StopMeAndSwitchingOffStopWhereItIsWithoutTheEvent) {
    PathFollowerObj* follower = Follower();
    EventRecorder<> stops(follower->StopMoving());
    follower->MoveMe(StraightPath(100));
    StepSeconds(1);
    follower->StopMe();
    const float stoppedAt = follower->pathPosition();
    StepSeconds(1);
    EXPECT_EQ(follower->pathPosition(), stoppedAt);
    EXPECT_FALSE(follower->moving());

    // StopMe leaves the path in place, so the same one can be handed back to start a new run.
    follower->MoveMe(follower->currentPath());
    StepFrames(5);
    follower->gameObject().SetActive(false);
    StepSeconds(1);
    EXPECT_FALSE(follower->moving());
    // Covers both stops above, StopMe and switching off.
    EXPECT_EQ(stops.count(), 0u);
}

TEST_F(PathFollowerObjTest, APathOfNoLengthEndsAtOnceAndNoPathIsRefused) {
    PathFollowerObj* follower = Follower();
    EventRecorder<> stops(follower->StopMoving());
    // Start and end coincide, so there is nothing to travel, yet the run still ends in the usual
    // way with one event.
    follower->MoveMe(StraightPath(0));
    StepFrames(3);
    EXPECT_EQ(stops.count(), 1u);
    EXPECT_FALSE(follower->moving());

    // Refused with an error and no run begun; three frames pass to show that the error is not
    // repeated.
    follower->MoveMe(nullptr);
    StepFrames(3);
    EXPECT_FALSE(follower->moving());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no path"), 1);
}

}  // namespace
