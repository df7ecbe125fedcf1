/*
 * Tests an activator that starts a waiting mover when a player comes close. Build puts both on one
 * object, and the tests place walkers at chosen distances and step a few frames. The activator
 * goes from tracking to complete when it starts the mover, and a restart of the mover puts it back
 * to tracking.
 */
#include "world/movers/move_along_path_activator.h"

#include <gtest/gtest.h>

#include "movers_world.h"
#include "world/movers/move_along_path.h"

namespace {

using engine::Vector3;

class MoveAlongPathActivatorTest : public movers_test::MoversWorld {
protected:
    // A mover that waits to be started, and an activator 3 m round the origin watching for players.
    void Build(bool trackOnAwake) {
        engine::CreationBatch batch(world());
        cart = engine::GameObject::Create("Cart");
        engine::GameObject* object = engine::GameObject::Create("Mover");
        mover = object->AddComponent<MoveAlongPath>();
        mover->SetPath(StraightPath(100));
        mover->SetRoot(&cart->transform());
        mover->SetSpeed(5);
        activator = object->AddComponent<MoveAlongPathActivator>();
        // The activator shares the mover's object, which stays at the origin because the mover
        // carries the cart instead. The distance is therefore measured from a fixed point, even
        // once the cart is moving.
        activator->SetPathMover(mover);
        activator->SetActivationDistance(3);
        activator->SetTrackOnAwake(trackOnAwake);
    }

    engine::GameObject* cart = nullptr;
    MoveAlongPath* mover = nullptr;
    MoveAlongPathActivator* activator = nullptr;
};

TEST_F(MoveAlongPathActivatorTest, APlayerComingNearStartsTheMoverOnce) {
    Build(true);
    // The second argument of Walker makes it count as a player; without it a walker is ignored,
    // however near.
    engine::GameObject* player = Walker({0, 0, 10}, true);
    Walker({0, 0, 1});  // near, but not a player
    StepFrames(5);
    EXPECT_FALSE(mover->moving());
    EXPECT_TRUE(activator->tracking());

    player->transform().SetPosition({0, 0, 3});  // at the distance is not closer than it
    StepFrames(2);
    EXPECT_FALSE(mover->moving());

    player->transform().SetPosition({0, 0, 2.9f});
    StepFrames(2);
    EXPECT_TRUE(mover->moving());
    EXPECT_TRUE(activator->complete());
    EXPECT_FALSE(activator->tracking());
}

TEST_F(MoveAlongPathActivatorTest, WithoutTrackOnAwakeItWaitsToBeArmed) {
    Build(false);
    Walker({0, 0, 1}, true);
    StepFrames(5);
    EXPECT_FALSE(mover->moving());

    // The player has been in range all along, so one frame after arming is enough.
    activator->Activate();
    StepFrames(1);
    EXPECT_TRUE(mover->moving());
}

TEST_F(MoveAlongPathActivatorTest, EveryRestartOfTheMoverArmsItAgain) {
    Build(true);
    engine::GameObject* player = Walker({0, 0, 1}, true);
    StepFrames(5);
    ASSERT_TRUE(mover->moving());
    ASSERT_TRUE(activator->complete());

    // The player walks off; the restart leaves the mover idle (it does not move on awake).
    player->transform().SetPosition({0, 0, 50});
    // The player had to leave first: the restart arms the activator, and with the player still at
    // 1 m it would set the mover off again.
    mover->Restart(0);
    StepFrames(5);
    EXPECT_FALSE(mover->moving());
    EXPECT_FALSE(activator->complete());
    EXPECT_TRUE(activator->tracking());

    player->transform().SetPosition({0, 0, 1});
    StepFrames(2);
    EXPECT_TRUE(mover->moving());
    // Allows up to about two steps of 0.1 m from zero. A mover that went on from its first run
    // would already be beyond that.
    EXPECT_NEAR(cart->transform().position().x, 0.1f, 0.11f) << "from the restart's distance";
}

TEST_F(MoveAlongPathActivatorTest, WithoutAMoverItLogsOneErrorAndDoesNothing) {
    MoveAlongPathActivator* lonely = nullptr;
    {
        engine::CreationBatch batch(world());
        lonely = engine::GameObject::Create("Lonely")->AddComponent<MoveAlongPathActivator>();
        lonely->SetTrackOnAwake(true);
        lonely->SetActivationDistance(3);
    }
    Walker({0, 0, 0}, true);
    StepFrames(5);
    // Arming by hand must not get round the missing mover: tracking stays off and the error is not
    // logged a second time.
    lonely->Activate();
    StepFrames(5);
    EXPECT_FALSE(lonely->tracking());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no path mover"), 1);
}

}  // namespace
