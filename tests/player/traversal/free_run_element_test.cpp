/*
 * Checks how free-run elements answer the questions asked of them: which way to face and look,
 * where to grab, and whether they are free. A parameterised fixture builds one element per case on
 * an object turned to 30 degrees and compares its yaws for an actor at a given yaw. The remaining
 * tests share a fixture that places elements and bare actors, then cover grab positions,
 * occupancy, and the zone that forces an element onto an actor's free running. Most answers are
 * read straight after a call or a transform change, with no frame stepped in between.
 */
#include "player/traversal/free_run_element.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/free_run_balance_pole.h"
#include "player/traversal/free_run_landing_point.h"
#include "player/traversal/free_run_swing_pole.h"
#include "player/traversal/free_run_wall_point.h"
#include "player/traversal/free_running_jump_on_zone.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::PrintTo;

// Compares axis by axis with a small tolerance, since positions that pass through rotations and
// scales pick up float rounding.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Yaws compared on the circle: the answers may come back as 390 or -330 for 30.
void ExpectYaw(float actual, float expected) {
    // The wrapped difference is held to zero, so -60 and 300 count as the same yaw; the message
    // prints the raw values.
    EXPECT_NEAR(engine::math::DeltaAngle(actual, expected), 0, 1e-3f) << actual << " for " << expected;
}

class FreeRunElementTest : public veyran::testing::RuntimeTest {
protected:
    // The transform is set before the component is added, so the element starts out already placed
    // and turned. Only yaw can be given; a test that needs scale or pitch sets it afterwards.
    template <class Kind>
    Kind* Element(const char* name, const Vector3& position = {0, 0, 0}, float yaw = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles({0, yaw, 0});
        return object->AddComponent<Kind>();
    }

    // The actor gets no behaviour list, so it serves as a mere facing, an occupant, or an actor
    // without free running.
    Actor* MakeActor(const char* name, float yaw = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetEulerAngles({0, yaw, 0});
        return object->AddComponent<Actor>();
    }
};

// ---- facing and camera, per kind ------------------------------------------------------------------

struct FacingCase {
    const char* name;
    std::function<FreeRunElement*(engine::GameObject&)> make;  // the kind, on an object turned to 30
    // World yaw of the actor, not an angle relative to the element: 115 against the element's 30
    // is 85 degrees off.
    float actorYaw;
    float grab;  // degrees
    // Expected value of the flag that GetGrabRotation writes through its second argument.
    bool reversed;
    float camera;  // degrees
};

class FreeRunElementFacingTest : public FreeRunElementTest,
                                 public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FreeRunElementFacingTest, FacesAndLooksByKindAndApproach) {
    const FacingCase& c = GetParam();
    engine::GameObject* object = engine::GameObject::Create("Element");
    object->transform().SetEulerAngles({0, 30, 0});
    FreeRunElement* element = c.make(*object);
    element->SetExtraCameraRotation(5);  // counts on swing poles only
    const Actor* actor = MakeActor("Hero", c.actorYaw);

    bool reversed = !c.reversed;  // written on every call, whatever it held
    ExpectYaw(element->GetGrabRotation(actor, reversed), c.grab);
    EXPECT_EQ(reversed, c.reversed);
    ExpectYaw(element->GetCameraRotation(actor), c.camera);
}

FreeRunElement* WallPoint(engine::GameObject& o) {
    return o.AddComponent<FreeRun_WallPoint>();
}
FreeRunElement* BalancePole(engine::GameObject& o) {
    return o.AddComponent<FreeRun_BalancePole>();
}
FreeRunElement* SwingPole(engine::GameObject& o) {
    return o.AddComponent<FreeRun_SwingPole>();
}
FreeRunElement* LandingPoint(engine::GameObject& o) {
    return o.AddComponent<FreeRun_LandingPoint>();
}

// The element's yaw is 30 throughout. The wall's camera adds 10 and ignores both the actor's 200
// and the extra 5. A balance pole's camera adds 15 to the grab yaw: 30 gives 45, and the turned
// 210 gives 225. An actor at 115 is 85 degrees off and keeps the pole's direction, while one at
// 200 is 170 off and flips it. Swing poles face 90 degrees to either side of 30, and their camera
// shifts 15 the same way before the extra 5 is added, giving 20 or 50.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FreeRunElementFacingTest,
    ::testing::Values(FacingCase{"WallPointFacesItsYaw", WallPoint, 200, 30, false, 40},
                      FacingCase{"LandingPointAnswersTheBase", LandingPoint, 200, 30, false, 30},
                      FacingCase{"BalancePoleAlongItsForward", BalancePole, 40, 30, false, 45},
                      FacingCase{"BalancePoleJustUnderARightAngleOff", BalancePole, 115, 30, false, 45},
                      FacingCase{"BalancePoleFromBehindTurnsRound", BalancePole, 200, 210, true, 225},
                      // The actor's right (yaw 60) near the pole's forward: he hangs looking along -right.
                      FacingCase{"SwingPoleTheNormalWay", SwingPole, -30, -60, false, 30 - 15 + 5},
                      // The actor's right (yaw 240) away from it: reversed, looking along +right.
                      FacingCase{"SwingPoleReversed", SwingPole, 150, 120, true, 30 + 15 + 5}),
    veyran::testing::CaseName());

// ---- grab positions --------------------------------------------------------------------------------

TEST_F(FreeRunElementTest, WallPointHeightIsInWorldMetresWhateverTheScaleOrTilt) {
    auto* wall = Element<FreeRun_WallPoint>("Wall", {1, 2, 3});
    wall->transform().SetLocalScale({2, 2, 2});
    wall->positionOffset = {0, 1, 0};
    ExpectNear(wall->GetGrabPosition(), {1, 3, 3});  // 1 above, not 2

    // Sideways and outward offsets scale and turn with the wall; the height stays upright.
    wall->positionOffset = {1, 1, 0.5f};
    // At yaw 90 the wall's sideways axis points along -z and its outward axis along +x. Scale 2
    // turns the offsets 1 and 0.5 into 2 and 1, while the height stays 1.
    wall->transform().SetEulerAngles({0, 90, 0});
    ExpectNear(wall->GetGrabPosition(), {1 + 1, 3, 3 - 2});
    // Pitched by 90, outward points straight down, so the scaled 1 is taken off the height while
    // the upright 1 is still added: 2 + 1 - 1.
    wall->transform().SetEulerAngles({90, 0, 0});  // tipped onto its back
    ExpectNear(wall->GetGrabPosition(), {1 + 2, 2 + 1 - 1, 3});
}

TEST_F(FreeRunElementTest, PolesPlaceTheOffsetInTheirOwnSpace) {
    auto* balance = Element<FreeRun_BalancePole>("Balance", {0, 1, 0}, 90);
    balance->transform().SetLocalScale({2, 2, 2});
    balance->positionOffset = {0, 0.5f, 1};
    // Unlike on a wall, the height scales too: 0.5 becomes 1 above y = 1, and the forward 1
    // becomes 2 along +x at yaw 90.
    ExpectNear(balance->GetGrabPosition(), {2, 2, 0});

    auto* swing = Element<FreeRun_SwingPole>("Swing", {0, 0, 5}, 0);
    swing->positionOffset = {0, -1, 0};
    ExpectNear(swing->GetGrabPosition(), {0, -1, 5});
    swing->transform().SetPosition({0, 4, 5});  // answers follow the element as it moves
    ExpectNear(swing->GetGrabPosition(), {0, 3, 5});

    // With no offset set, the landing point answers its own position.
    ExpectNear(Element<FreeRun_LandingPoint>("Landing", {7, 0, 1})->GetGrabPosition(), {7, 0, 1});
}

// ---- occupancy ---------------------------------------------------------------------------------------

TEST_F(FreeRunElementTest, AnElementHoldsOneActorUntilHeLeaves) {
    auto* pole = Element<FreeRun_BalancePole>("Pole");
    Actor* first = MakeActor("First");
    Actor* second = MakeActor("Second");
    EXPECT_TRUE(pole->CanOccupy());

    pole->Occupy(first);
    EXPECT_TRUE(pole->occupied());
    EXPECT_FALSE(pole->CanOccupy());
    EXPECT_EQ(pole->occupiedActor(), first);

    pole->Leave();
    EXPECT_FALSE(pole->occupied());
    pole->Occupy(second);  // free again, for anyone
    EXPECT_EQ(pole->occupiedActor(), second);
}

TEST_F(FreeRunElementTest, ADestroyedOccupantCountsAsNone) {
    auto* wall = Element<FreeRun_WallPoint>("Wall");
    Actor* actor = MakeActor("Hero");
    wall->Occupy(actor);
    // The actor goes without Leave being called and no frame runs before the checks, so the
    // element itself must stop counting a destroyed occupant.
    engine::DestroyImmediate(&actor->gameObject());
    EXPECT_FALSE(wall->occupied());
    EXPECT_TRUE(wall->CanOccupy());
}

TEST_F(FreeRunElementTest, ALandingPointIsNeverOccupied) {
    auto* landing = Element<FreeRun_LandingPoint>("Landing");
    // Two actors in a row with no Leave between them: neither call may mark the point as taken.
    landing->Occupy(MakeActor("First"));
    landing->Occupy(MakeActor("Second"));
    EXPECT_FALSE(landing->occupied());
    EXPECT_TRUE(landing->CanOccupy());
}

// ---- the jump-on zone ----------------------------------------------------------------------------------

TEST_F(FreeRunElementTest, AJumpOnZoneForcesItsElementWhileThePlayerStaysInside) {
    auto* element = Element<FreeRun_WallPoint>("Wall");
    auto* other = Element<FreeRun_WallPoint>("Other");
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<FreeRunningJumpOnZone>();
    zone->SetFreeRunElement(element);

    engine::GameObject* hero = engine::GameObject::Create("Hero");
    Actor_FreeRunning* freeRunning = nullptr;
    Actor* actor = nullptr;
    {
        // The behaviour is handed to the actor before the batch closes, and a frame runs before
        // the zone is used.
        engine::CreationBatch batch(world());
        freeRunning = hero->AddComponent<Actor_FreeRunning>();
        actor = hero->AddComponent<Actor>();
        actor->SetActorBehaviours({freeRunning});
    }
    StepFrames(1);

    // The zone's handlers are called directly, so no collider or overlap is needed here.
    zone->UpdateInTrigger(actor);
    EXPECT_EQ(freeRunning->jumpOnElementFromZone(), element);
    // Leaving clears the forced element, even one another zone set meanwhile.
    freeRunning->SetJumpOnElementFromZone(other);
    zone->ResetAction(actor);
    EXPECT_EQ(freeRunning->jumpOnElementFromZone(), nullptr);

    // An actor without free running is simply passed over.
    Actor* plain = MakeActor("Plain");
    zone->UpdateInTrigger(plain);
    zone->ResetAction(plain);
    // The earlier reset left the forced element null, so the check below passes only if this call
    // sets it again.
    zone->UpdateInTrigger(actor);  // and the zone works again on the next visit
    EXPECT_EQ(freeRunning->jumpOnElementFromZone(), element);
}

}  // namespace
