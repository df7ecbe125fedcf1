/*
 * Tests a mover that carries an object along a path: completing, looping, starting, restarting,
 * changing speed, and refusing faulty settings. Mover builds one from a MoverSettings, and tests
 * change only the fields they care about. Most checks count frames: at the default 5 m/s a frame
 * is 0.1 m, so a tolerance of 0.11 allows for one step either way, while 1e-3 demands the exact
 * number of steps. Events are counted by recorders attached after the mover has woken.
 */
#include "world/movers/move_along_path.h"

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/runtime/time.h"
#include "movers_world.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

struct MoverSettings {
    float speed = 5;  // 0.1 m per 0.02 s frame
    bool loop = false;
    bool moveOnAwake = true;
    float start = 0;
    TriggerObject* faster = nullptr;
    engine::Quaternion rotOffset{1, 0, 0, 0};
    // When false, the cart still exists but is never given to the mover.
    bool withRoot = true;
};

class MoveAlongPathTest : public movers_test::MoversWorld {
protected:
    // A mover on `path` carrying a cart of its own.
    MoveAlongPath* Mover(engine::PathComponent* path, const MoverSettings& settings = {}) {
        // Waking has to wait for the settings, since the mover is placed at its start distance and
        // may begin to move as it wakes. The batch closes on return, so the caller receives a
        // mover that is already awake.
        engine::CreationBatch batch(world());
        cart = engine::GameObject::Create("Cart");
        engine::GameObject* object = engine::GameObject::Create("Mover");
        auto* mover = object->AddComponent<MoveAlongPath>();
        mover->SetPath(path);
        if (settings.withRoot) mover->SetRoot(&cart->transform());
        mover->SetSpeed(settings.speed);
        mover->SetLoop(settings.loop);
        mover->SetMoveOnAwake(settings.moveOnAwake);
        mover->SetStartDistance(settings.start);
        mover->SetMoveFasterTrigger(settings.faster);
        mover->SetRotOffset(settings.rotOffset);
        return mover;
    }

    // Frames until the event has been raised once, at most `limit`; the frames stepped.
    int StepUntilRaised(const EventRecorder<>& events, int limit) {
        int frames = 0;
        // Reaching the limit also ends the loop, so the returned number alone does not show that
        // the event came; check the recorder's count. An event raised before the call gives 0.
        while (events.count() == 0 && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }

    // The cart of the latest call to Mover; a second call replaces it.
    engine::GameObject* cart = nullptr;
};

TEST_F(MoveAlongPathTest, AMoverWithoutLoopCompletesOnceAndStopsShortOfTheEnd) {
    MoveAlongPath* mover = Mover(StraightPath(10));
    EventRecorder<> completes(mover->completeEvent());
    EXPECT_TRUE(mover->moving());

    StepFrames(50);
    EXPECT_NEAR(cart->transform().position().x, 5, 0.11f);
    EXPECT_EQ(completes.count(), 0u);

    StepUntilRaised(completes, 100);
    ASSERT_EQ(completes.count(), 1u);
    EXPECT_TRUE(mover->complete());
    // On the frame that crosses the end the distance moves on but the cart is not placed again, so
    // it stays about one step short, near 9.9 m.
    EXPECT_GE(mover->currentDistance(), 10);
    // Placed last in the frame before the end was reached.
    EXPECT_LT(cart->transform().position().x, 10);
    EXPECT_GT(cart->transform().position().x, 9.8f);

    StepFrames(50);
    EXPECT_EQ(completes.count(), 1u);
    EXPECT_FALSE(mover->moving());
    EXPECT_LT(cart->transform().position().x, 10);
}

TEST_F(MoveAlongPathTest, ALoopingMoverWrapsRoundFacingAlongThePathTurnedByItsOffset) {
    MoverSettings settings;
    settings.loop = true;
    settings.start = 2;
    settings.rotOffset = engine::math::YawRotation(90);
    MoveAlongPath* mover = Mover(StraightPath(10), settings);
    EventRecorder<> completes(mover->completeEvent());
    // Placed at its start distance as it wakes, before any frame.
    EXPECT_NEAR(cart->transform().position().x, 2, 1e-4f);

    StepFrames(230);  // 23 m on from 2: 25 m, five metres into the third lap
    // Passing the end on a loop does not count as completing, even after two whole laps.
    EXPECT_EQ(completes.count(), 0u);
    EXPECT_TRUE(mover->moving());
    EXPECT_NEAR(cart->transform().position().x, 5, 0.11f);
    // The path runs along +x (a yaw of 90); the offset turns a further 90.
    EXPECT_NEAR(engine::math::EulerAngles(cart->transform().rotation()).y, 180, 1e-2f);
}

TEST_F(MoveAlongPathTest, AMoverIdleUntilActivatedAndActivatedTwiceRunsOnce) {
    MoverSettings settings;
    settings.moveOnAwake = false;
    settings.start = 3;
    MoveAlongPath* mover = Mover(StraightPath(10), settings);
    StepFrames(20);
    EXPECT_FALSE(mover->moving());
    EXPECT_NEAR(cart->transform().position().x, 3, 1e-4f);

    mover->Activate();
    mover->Activate();
    StepFrames(10);
    // Ten steps of 0.1 m from the start at 3 m make 4 m; two moves running together would have
    // reached 5 m.
    EXPECT_NEAR(mover->currentDistance(), 4, 0.11f) << "one move, not two";
}

TEST_F(MoveAlongPathTest, SwitchingTheMoverOffStopsItWhereItIsAndActivateGoesOn) {
    MoveAlongPath* mover = Mover(StraightPath(10));
    StepFrames(20);
    mover->gameObject().SetActive(false);
    const float stoppedAt = mover->currentDistance();
    StepFrames(20);
    EXPECT_EQ(mover->currentDistance(), stoppedAt);
    EXPECT_FALSE(mover->moving());

    mover->gameObject().SetActive(true);
    // The distance outlives the switch-off, so the mover goes on from where it stopped and not
    // from its start distance of 0.
    mover->Activate();
    StepFrames(10);
    EXPECT_NEAR(mover->currentDistance(), stoppedAt + 1, 0.11f);
}

TEST_F(MoveAlongPathTest, RestartJumpsARunningMoverAndRaisesItsEvent) {
    MoveAlongPath* mover = Mover(StraightPath(10));
    EventRecorder<> restarts(mover->restartEvent());
    StepFrames(40);

    mover->Restart(1);
    EXPECT_EQ(restarts.count(), 1u);
    // Its fresh move takes its first step at once.
    EXPECT_NEAR(cart->transform().position().x, 1.1f, 1e-4f);
    EXPECT_TRUE(mover->moving()) << "it moves on awake, so Init starts it again";
    StepFrames(9);
    // The first step to 1.1 m and nine more make 2 m. If the old move were still running beside
    // the new one, the distance would be near 2.9 m.
    EXPECT_NEAR(mover->currentDistance(), 2, 1e-3f);
}

TEST_F(MoveAlongPathTest, RestartOfAMoverThatHasCompletedOrNeverStartedDoesNothing) {
    MoverSettings idle;
    idle.moveOnAwake = false;
    MoveAlongPath* never = Mover(StraightPath(10), idle);
    EventRecorder<> neverRestarts(never->restartEvent());
    // Kept here because the next call to Mover points cart at another object.
    engine::GameObject* neverCart = cart;

    MoveAlongPath* finished = Mover(StraightPath(2));
    EventRecorder<> finishedRestarts(finished->restartEvent());
    EventRecorder<> completes(finished->completeEvent());
    StepUntilRaised(completes, 100);
    StepFrames(1);  // the routine ends the frame after completing
    ASSERT_FALSE(finished->moving());

    never->Restart(5);
    finished->Restart(0.5f);
    EXPECT_EQ(neverRestarts.count(), 0u);
    EXPECT_EQ(finishedRestarts.count(), 0u);
    EXPECT_NEAR(neverCart->transform().position().x, 0, 1e-4f);
    // The finished cart was last placed about one step before the end at 2 m, near 1.9 m; a
    // restart would have pulled it back to around 0.5 m.
    EXPECT_GT(cart->transform().position().x, 1.8f);
    EXPECT_GE(finished->currentDistance(), 2);
}

TEST_F(MoveAlongPathTest, AfterTheFasterVolumeFiresTheMoverRunsAtTheFastSpeedForGood) {
    // The volume is 50 m along the path, far beyond where the cart gets in these first frames, so
    // it is the walker that sets it off.
    TriggerObject* volume = Volume({50, 1, 0});
    MoverSettings settings;
    settings.speed = 1;  // 0.02 m per frame; the fast speed of 15 m/s is 0.3 m per frame
    settings.loop = true;
    settings.faster = volume;
    MoveAlongPath* mover = Mover(StraightPath(100), settings);
    StepFrames(10);
    // Ten frames at 0.02 m.
    EXPECT_NEAR(mover->currentDistance(), 0.2f, 1e-3f);
    EXPECT_FALSE(mover->changeSpeed());

    engine::GameObject* walker = Walker({50, 0, 0});
    StepFrames(2);
    ASSERT_TRUE(mover->changeSpeed());
    walker->transform().SetPosition({-50, 0, 0});  // left again: the speed stays
    StepFrames(2);
    float before = mover->currentDistance();
    StepFrames(10);
    // Ten frames at 0.3 m; the old speed would have given 0.2 m.
    EXPECT_NEAR(mover->currentDistance() - before, 3, 1e-3f);
    EXPECT_EQ(mover->currentSpeed(), 1) << "the authored speed is not what changed";

    mover->Restart(0);
    // Read again after the restart, which has already taken a step of its own.
    before = mover->currentDistance();
    StepFrames(10);
    EXPECT_NEAR(mover->currentDistance() - before, 3, 1e-3f) << "through a restart too";
}

TEST_F(MoveAlongPathTest, AdjustedSpeedTakesOverAndFrozenTimeHoldsTheMoverStill) {
    MoverSettings settings;
    settings.loop = true;
    MoveAlongPath* mover = Mover(StraightPath(10), settings);
    StepFrames(10);
    mover->AdjustSpeed(10);
    float before = mover->currentDistance();
    StepFrames(10);
    // 10 m/s over 0.2 s is 2 m, where the authored 5 m/s would have given 1 m.
    EXPECT_NEAR(mover->currentDistance() - before, 2, 1e-3f);

    // Frames still run but no game time passes in them, so the mover takes steps of no length and
    // still counts as moving.
    engine::Time::SetTimeScale(0);
    before = mover->currentDistance();
    StepFrames(10);
    EXPECT_EQ(mover->currentDistance(), before);
    EXPECT_TRUE(mover->moving());
}

TEST_F(MoveAlongPathTest, ClosestDistanceIsMeasuredAlongItsPath) {
    MoveAlongPath* mover = Mover(StraightPath(10));
    // Height and sideways offset do not count: the nearest point on a path along +x has the same
    // x.
    EXPECT_NEAR(mover->GetClosestDistanceAlongPath({6.5f, 3, -2}), 6.5f, 1e-4f);
    // A point behind the start is held to distance 0, never a negative one.
    EXPECT_NEAR(mover->GetClosestDistanceAlongPath({-4, 0, 0}), 0, 1e-4f);
}

// Each row breaks one thing and leaves the rest sound, so the error can come only from that; fault
// is a part of the expected message.
struct BrokenCase {
    const char* name;
    bool withPath;
    bool withRoot;
    float pathLength;
    const char* fault;
};

class MoveAlongPathAuthoringTest : public MoveAlongPathTest,
                                   public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(MoveAlongPathAuthoringTest, IsRefusedWithOneErrorAndNoMove) {
    const BrokenCase& c = GetParam();
    MoverSettings settings;
    // Looping is on so that the path of no length is also tried where a distance would have to
    // wrap round it.
    settings.loop = true;
    settings.withRoot = c.withRoot;
    MoveAlongPath* mover = Mover(c.withPath ? StraightPath(c.pathLength) : nullptr, settings);
    // The mover has already had its chance to complain as it woke. Init, both calls to Activate
    // and the frames between them must add no second error.
    mover->Init();
    mover->Activate();
    StepFrames(20);
    mover->Activate();
    EXPECT_FALSE(mover->moving());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.fault));
    EXPECT_EQ(cart->transform().position(), Vector3(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Faults, MoveAlongPathAuthoringTest,
                         ::testing::Values(BrokenCase{"NoPath", false, true, 10, "has no path"},
                                           BrokenCase{"NoRoot", true, false, 10, "has no object to carry"},
                                           BrokenCase{"PathOfNoLength", true, true, 0,
                                                      "has a path of no length"}),
                         veyran::testing::CaseName());

}  // namespace
