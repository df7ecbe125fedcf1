#include "player/traversal/actor_scooter.h"

#include <gtest/gtest.h>

#include <memory>

#include "player/movement/actor_movement_simple.h"
#include "player/movement/platform_mover_world.h"
#include "support/event_recorder.h"

namespace {

using veyran::testing::EventRecorder;

class ActorScooterTest : public movement_test::PlatformMoverWorld {
protected:
    void SetUp() override {
        Floor();
        rider = MakePlatformCharacter<Actor_MovementSimple>(
            "Jory", {0, 1.1f, 0}, [this](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                list.push_back(scooter = o.AddComponent<Actor_Scooter>());
            });
    }
    MovementSourceGroup& movement() { return rider.mover->movementGroup(); }
    RotationSourceGroup& yaw() { return rider.mover->yawRotationGroup(); }

    movement_test::PlatformCharacter<Actor_MovementSimple> rider;
    Actor_Scooter* scooter = nullptr;
};

TEST_F(ActorScooterTest, EnablingHoldsOneOverridingPairAndRaisesTheEventOnlyWhenItWasAway) {
    EventRecorder<> enabled(scooter->enableScooterEvent());
    RotationSource facing(70, RotationPriorityLevel::UserInput, "Facing", 0);
    yaw().AddRotationSource(&facing);

    scooter->EnableScooter();
    ASSERT_TRUE(scooter->scooterEnabled());
    EXPECT_EQ(enabled.count(), 1u);
    ASSERT_EQ(movement().movementSources().size(), 1u);
    const MovementSource* push = movement().movementSources()[0];
    EXPECT_EQ(push->priorityLevel(), MovementPriorityLevel::Scooter);
    EXPECT_EQ(push->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(push->tag(), "Scooter");
    EXPECT_FLOAT_EQ(scooter->rotationSource()->rotation(), 70);  // keeps the facing it had
    EXPECT_EQ(scooter->rotationSource()->priorityLevel(), RotationPriorityLevel::Scooter);

    // Again while out: a fresh pair replaces the first, no second event.
    scooter->EnableScooter();
    EXPECT_EQ(enabled.count(), 1u);
    EXPECT_EQ(movement().movementSources().size(), 1u);
    EXPECT_EQ(yaw().rotationSources().size(), 2u);  // the facing and the scooter's one

    // Off and on again: the event comes back.
    scooter->DisableScooter();
    EXPECT_FALSE(scooter->scooterEnabled());
    EXPECT_TRUE(movement().movementSources().empty());
    EXPECT_EQ(yaw().rotationSources().size(), 1u);
    scooter->EnableScooter();
    EXPECT_EQ(enabled.count(), 2u);
}

TEST_F(ActorScooterTest, TheHeroKeepsHisMomentumAsTheScooterSpeed) {
    MovementSource walk({3, 0, 4}, nullptr, MovementPriorityLevel::UserInput,
                        MovementSource::MotionType::Override, "Walk");
    movement().AddMovementSource(&walk);
    scooter->EnableScooter();
    EXPECT_FLOAT_EQ(scooter->scooterSpeed(), 5);
    scooter->DisableScooter();
    EXPECT_FLOAT_EQ(scooter->scooterSpeed(), 0);
}

TEST_F(ActorScooterTest, RemovingTheBehaviourPutsTheScooterAwayWithItsRequests) {
    scooter->EnableScooter();
    rider.actor->RemoveBehaviours({scooter});
    EXPECT_FALSE(scooter->scooterEnabled());
    EXPECT_TRUE(movement().movementSources().empty());
}

}  // namespace
