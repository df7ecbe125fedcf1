/*
 * Drives an Elevator through its trips and stops by stepping time and reading its height, velocity
 * and target. Lift builds the same rig for each test, and the parameters vary only where it starts
 * and whether an Overloadable must power it. A frame lasts 0.02 s and a full trip of 6 m takes 3
 * s, and the step lengths in the tests are chosen around those times and the five-second stop.
 */
#include "world/movers/elevator.h"

#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::PrintTo;
using State = Overloadable::OverloadableState;

class ElevatorTest : public veyran::testing::RuntimeTest {
protected:
    // A lift under a parent 100 m along +x, standing at local (0, 2, 0): its ends 2 m below and 4 m
    // above that, travelled at 2 m/s.
    Elevator* Lift(float startLocation, bool overloaded = false) {
        // The batch holds back the components' start until the setters below have run. It closes
        // as Lift returns, unless the caller has a batch of its own open, which two tests use to
        // change things before the lift starts.
        engine::CreationBatch batch(world());
        engine::GameObject* parent = engine::GameObject::Create("Tower");
        parent->transform().SetPosition({100, 0, 0});
        engine::GameObject* object = engine::GameObject::Create("Lift");
        object->transform().SetParent(&parent->transform(), false);
        object->transform().SetLocalPosition({0, 2, 0});
        sound = engine::GameObject::Create("Lift Hum");
        sound->transform().SetParent(&object->transform(), false);
        auto* lift = object->AddComponent<Elevator>();
        // The ends are offsets from where the lift stands, not heights: from local y = 2 they come
        // to 2 - 2 = 0 and 2 + 4 = 6.
        lift->SetEndPoints({0, -2, 0}, {0, 4, 0});
        lift->SetStartLocation(startLocation);
        lift->SetMoveSpeed(2);
        lift->SetLoopingElevatorSound(sound);
        if (overloaded) {
            machine = engine::GameObject::Create("Fuse box")->AddComponent<Overloadable>();
            lift->SetOverloadable(machine);
        }
        return lift;
    }
    float Height(const Elevator* lift) const { return lift->transform().localPosition().y; }

    // Both are set by Lift; machine stays null unless the lift was asked for as overloaded.
    engine::GameObject* sound = nullptr;
    Overloadable* machine = nullptr;
};

TEST_F(ElevatorTest, StartsHalfwayGoesToTheSecondEndStopsFiveSecondsThenComesBack) {
    Elevator* lift = Lift(0.5f);
    StepFrames(1);
    // Halfway between local heights 0 and 6, in its parent's space.
    EXPECT_NEAR(lift->startingPos().y, 3, 1e-4f);
    EXPECT_EQ(lift->endPoint2(), Vector3(0, 6, 0));
    EXPECT_NEAR(lift->transform().position().x, 100, 1e-4f);
    EXPECT_TRUE(lift->active());
    EXPECT_TRUE(sound->activeSelf());
    EXPECT_NEAR(lift->currentVelocity().y, 0.04f, 1e-4f) << "metres this frame, upward";

    StepSeconds(1.6f);  // 3 m at 2 m/s takes 1.5 s
    EXPECT_EQ(Height(lift), 6.0f) << "exactly on the end";
    EXPECT_FALSE(lift->active());
    // The target turns round on arrival, before the stop, and not when the lift sets off again.
    EXPECT_EQ(lift->currentTarget(), Vector3(0, 0, 0));
    for (int i = 0; i < 200; ++i) {  // four seconds of the stop
        StepFrames(1);
        // ASSERT ends the test at the first moving frame, where EXPECT could report the same fault
        // 200 times.
        ASSERT_EQ(lift->currentVelocity(), Vector3(0, 0, 0));
    }
    EXPECT_EQ(Height(lift), 6.0f);

    // About 4.1 s of the stop have gone by here, so 1.2 s more leaves the lift some 0.3 s, or 0.6
    // m, into its way down.
    StepSeconds(1.2f);  // past the five seconds: on its way down
    EXPECT_TRUE(lift->active());
    EXPECT_LT(Height(lift), 6);
    EXPECT_LT(lift->currentVelocity().y, 0);
    // This makes about 3.5 s since it left the top, more than the 3 s the trip needs, so it is now
    // waiting at the bottom.
    StepSeconds(3.2f);
    EXPECT_EQ(Height(lift), 0.0f);
    EXPECT_EQ(lift->currentTarget(), Vector3(0, 6, 0));
}

struct StartCase {
    const char* name;
    float startLocation;
    float height;       // local, once started
    float firstTarget;  // local height it heads for after its first frame
};

class ElevatorStartTest : public ElevatorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ElevatorStartTest, TheStartIsClampedBetweenTheEnds) {
    Elevator* lift = Lift(GetParam().startLocation);
    StepFrames(1);
    EXPECT_NEAR(lift->startingPos().y, GetParam().height, 1e-4f);
    // To the second end first; one that starts there is at once on its way back.
    EXPECT_EQ(lift->currentTarget(), Vector3(0, GetParam().firstTarget, 0));
}

// The start is a fraction of the way between the ends: 0.25 of 6 m is 1.5 m. Values outside 0 to 1
// are held to the nearer end, so 3 starts at height 6 and -1 at height 0.
INSTANTIATE_TEST_SUITE_P(Starts, ElevatorStartTest,
                         ::testing::Values(StartCase{"AtTheFirstEnd", 0, 0, 6},
                                           StartCase{"AQuarter", 0.25f, 1.5f, 6},
                                           StartCase{"PastTheSecondEnd", 3, 6, 0},
                                           StartCase{"BeforeTheFirstEnd", -1, 0, 6}),
                         veyran::testing::CaseName());

TEST_F(ElevatorTest, WithAnOverloadableItWaitsSilentUntilOverloadedThenShuttlesForGood) {
    Elevator* lift = Lift(0, true);
    StepSeconds(2);
    EXPECT_FALSE(lift->active());
    EXPECT_FALSE(sound->activeSelf());
    EXPECT_EQ(Height(lift), 0.0f);

    machine->BeginOverloading();
    machine->CancelOverloading();
    StepSeconds(1);
    EXPECT_FALSE(lift->active()) << "only the overload itself powers it";

    // No frame is stepped before the checks, so the lift has to respond within the call itself.
    machine->Overload();
    EXPECT_TRUE(lift->active());
    EXPECT_TRUE(sound->activeSelf());
    StepSeconds(3.1f);  // 6 m up
    EXPECT_EQ(Height(lift), 6.0f);
    StepSeconds(5 + 3.1f);  // the stop, and 6 m down
    EXPECT_EQ(Height(lift), 0.0f);
    // Counted from the overload, the second stop ends near 16 s and this step reaches 16.7 s, so
    // the lift is about 1.4 m up.
    StepSeconds(5.5f);
    EXPECT_TRUE(lift->active()) << "and up again";
    EXPECT_GT(Height(lift), 0);
}

TEST_F(ElevatorTest, AnOverloadRaisedBeforeTheElevatorStartedStillPowersIt) {
    Elevator* lift = nullptr;
    {
        // This outer batch keeps the lift from starting until after Overload, so it cannot hear
        // the event and has to read the machine's state when it starts.
        engine::CreationBatch batch(world());
        lift = Lift(0, true);
        machine->Overload();  // as a restored save does, in the machine's own start
    }
    StepFrames(1);
    EXPECT_TRUE(lift->active());
    EXPECT_TRUE(sound->activeSelf());
}

TEST_F(ElevatorTest, EndsThatMeetMakeItStopAtOnceAndWaitWithoutStalling) {
    Elevator* lift = nullptr;
    {
        engine::CreationBatch batch(world());
        lift = Lift(0.5f);
        // Replaces the ends that Lift set, which works only because the outer batch is still open.
        // Both ends are now at local height 2 + 1 = 3, so each trip has no length.
        lift->SetEndPoints({0, 1, 0}, {0, 1, 0});
    }
    StepFrames(1);
    EXPECT_FALSE(lift->active());
    // Goes past one whole stop, so a second trip of no length is covered too; it must end in
    // another wait and not spin within the frame.
    StepSeconds(5.1f);
    StepFrames(1);
    EXPECT_EQ(Height(lift), 3.0f);
    EXPECT_EQ(lift->currentVelocity(), Vector3(0, 0, 0));
}

}  // namespace
