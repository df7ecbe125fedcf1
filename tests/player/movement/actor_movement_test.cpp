/*
 * Runs the character mover in a small simulated world and checks what reaches the controller and
 * the transform. A typical test lays out boxes, builds a character, registers movement, yaw or
 * gravity-freeze requests with the mover's groups, steps frames, then reads position, fall speed,
 * yaw or the log. Requests are registered by raw pointer, so a test keeps each one alive for as
 * long as it steps frames. Characters come either bare or with the full set of sibling behaviours,
 * whose state the tests change to block jumps, kill the hero or read its debug text.
 */
#include "player/movement/actor_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "character_world.h"
#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "devtools/actor_debug.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/transformation/actor_transformation.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/activities/actor_lord_thrum.h"
#include "support/allocation_counter.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "world/movers/moving_platform.h"

namespace movement_test {
namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;
using Mode = MovementSource::MotionType;

// Every sibling the mover reads, so a test can set any of their flags.
struct Siblings {
    // These stay null until Hero() fills them. A test that builds its character with Bare() must
    // not dereference them.
    Actor_HealthAndDeath* health = nullptr;
    Actor_Debug* debug = nullptr;
    Actor_LordThrum* thrum = nullptr;
    Actor_Attack* attack = nullptr;
    Actor_FireShoot* fireShoot = nullptr;
    Actor_HeavyPickUp* pickUp = nullptr;
    Actor_Transformation* transformation = nullptr;
};

class MoverTest : public CharacterWorld {
protected:
    // A hero on a floor, with every sibling, settled on the ground.
    Character Hero(const Vector3& feet = {0, 0, 0}) {
        // Each push_back both stores the typed pointer in siblings and lists the component as a
        // behaviour, so the two cannot drift apart. A new sibling needs a field in Siblings and a
        // line here.
        Character c = MakeCharacter(feet, [this](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(siblings.health = o.AddComponent<Actor_HealthAndDeath>());
            list.push_back(siblings.debug = o.AddComponent<Actor_Debug>());
            list.push_back(siblings.thrum = o.AddComponent<Actor_LordThrum>());
            list.push_back(siblings.attack = o.AddComponent<Actor_Attack>());
            list.push_back(siblings.fireShoot = o.AddComponent<Actor_FireShoot>());
            list.push_back(siblings.pickUp = o.AddComponent<Actor_HeavyPickUp>());
            list.push_back(siblings.transformation = o.AddComponent<Actor_Transformation>());
        });
        // Five frames of 0.02 s give 0.1 s to settle. With the floor far below, as in the
        // dead-character fall test, the hero is already falling when this returns.
        StepFrames(5);
        return c;
    }
    // A hero with no sibling at all.
    Character Bare(const Vector3& feet = {0, 0, 0}) {
        Character c = MakeCharacter(feet);
        StepFrames(5);
        return c;
    }

    Siblings siblings;
};

// ---- movement ------------------------------------------------------------------------------------

TEST_F(MoverTest, HandsTheCombinedLateralVelocityToTheController) {
    Floor(0);
    Character c = Bare();
    MovementSource stick({2, 0, 0}, nullptr, MovementPriorityLevel::UserInput, Mode::Additive, "User Input");
    MovementSource wind({0, 0, 1}, nullptr, MovementPriorityLevel::Wind, Mode::Additive, "Wind");
    c.mover->movementGroup().AddMovementSource(&stick);
    c.mover->movementGroup().AddMovementSource(&wind);
    StepSeconds(1);
    // Both requests are additive, so one second at the sum (2, 0, 1) m/s ends near x = 2, z = 1.
    // If only the higher priority counted, one of the two axes would stay at 0.
    EXPECT_NEAR(c.position().x, 2.0f, 0.1f);
    EXPECT_NEAR(c.position().z, 1.0f, 0.1f);
    EXPECT_NEAR(c.position().y, 0.0f, 0.02f);
}

class MoverFreezeTest : public MoverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MoverFreezeTest, TheVerticalPartOfTheRequestsCountsOnlyWhileGravityIsFrozen) {
    const bool frozen = GetParam();
    Floor(0);
    Character c = Bare();
    // An upward request of 5 m/s, identical in both runs. Only the presence of the freeze decides
    // whether its y part has any effect.
    MovementSource lift({0, 5, 0}, nullptr, MovementPriorityLevel::Grapple, Mode::Override, "Grapple");
    GravityFreeze freeze("Grapple");
    c.mover->movementGroup().AddMovementSource(&lift);
    if (frozen) c.mover->gravityFreezeGroup().AddGravityFreeze(&freeze);
    // The height is sampled after five frames rather than at once, so the start of the lift is not
    // part of the measured distance.
    StepFrames(5);
    const float y = c.position().y;
    StepFrames(20);
    if (frozen) {
        // Fall speed is positive upwards: while frozen it equals the request's y exactly, and
        // gravity reads 0 so nothing eats into it.
        EXPECT_EQ(c.controller->fallSpeed(), 5.0f);
        EXPECT_EQ(c.controller->gravity(), 0.0f);
        // 20 frames * 0.02 s * 5 m/s = 2 m of rise.
        EXPECT_NEAR(c.position().y - y, 20 * RuntimeTest::kFrame * 5, 0.01f);
    } else {
        // Without the freeze the 5 m/s is dropped altogether: gravity keeps its normal value and
        // the feet stay on the floor.
        EXPECT_EQ(c.controller->gravity(), kGravity);
        EXPECT_NEAR(c.position().y, 0.0f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Freeze, MoverFreezeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Frozen" : "NotFrozen"; });

TEST_F(MoverTest, ADeadCharacterKeepsFallingButGetsNoLateralVelocity) {
    // The floor lies 60 m under the start, so the hero is still in the air after the settling
    // frames and the ten measured ones.
    Floor(-50);
    Character c = Hero({0, 10, 0});
    MovementSource stick({3, 0, 0}, nullptr, MovementPriorityLevel::UserInput, Mode::Additive, "User Input");
    c.mover->movementGroup().AddMovementSource(&stick);
    veyran::testing::Kill(*siblings.health);
    // Sampled after the kill, so the drop checked below happened entirely while dead.
    const float startY = c.position().y;
    StepFrames(10);
    EXPECT_EQ(c.controller->velocity().x, 0.0f);
    EXPECT_LT(c.controller->fallSpeed(), 0.0f);
    EXPECT_LT(c.position().y, startY);
    EXPECT_FALSE(c.body->isKinematic());  // not destroyed on death: colliders stay
    EXPECT_TRUE(c.capsule->enabled());
}

TEST_F(MoverTest, ADeadCharacterDestroyedOnDeathLosesItsCollidersUntilRevived) {
    Floor(0);
    Character c = Hero();
    // Set before the kill. The previous test leaves this flag alone and its dead hero keeps its
    // colliders, so the flag and not death by itself decides.
    siblings.health->SetDestroyOnDie(true);
    veyran::testing::Kill(*siblings.health);
    // The mover gets one frame to apply the change, here and again after Revive().
    StepFrames(1);
    EXPECT_TRUE(c.body->isKinematic());
    EXPECT_FALSE(c.capsule->enabled());
    siblings.health->Revive();
    StepFrames(1);
    EXPECT_FALSE(c.body->isKinematic());
    EXPECT_TRUE(c.capsule->enabled());
}

// Two effects switching the colliders off overlap: the body stays without colliders until the last
// one ends, whatever the order of ending, and a dead-and-destroyed character stays off after both.
TEST_F(MoverTest, CollidersStayOffWhileAnyDisablerIsHeldAndComeBackWhenTheLastEnds) {
    Floor(0);
    Character c = Hero();
    // On means both a non-kinematic body and an enabled capsule. A false result therefore needs
    // only one of them off, while a true result proves that both came back.
    auto collidersOn = [&] { return !c.body->isKinematic() && c.capsule->enabled(); };
    // The returned Disabler is the hold itself: resetting the pointer ends it, and dropping the
    // return value would end it at once.
    std::unique_ptr<Corvo::Common::Utility::Disabler> teleport = c.mover->colliders().AddDisabler("Teleport");
    StepFrames(3);
    EXPECT_FALSE(collidersOn());
    // Taken before the first hold ends, so the two overlap. The first one is then released first,
    // which a plain on/off flag would wrongly treat as the end of both.
    std::unique_ptr<Corvo::Common::Utility::Disabler> freeRun = c.mover->colliders().AddDisabler("FreeRun");
    teleport.reset();
    StepFrames(3);
    EXPECT_FALSE(collidersOn()) << "a second effect still holds them off";
    freeRun.reset();
    StepFrames(1);
    EXPECT_TRUE(collidersOn());

    // Once more after the way back, now with the character dead and destroyed on death.
    teleport = c.mover->colliders().AddDisabler("Teleport");
    siblings.health->SetDestroyOnDie(true);
    veyran::testing::Kill(*siblings.health);
    // The hold ends only after the death, so for a while both reasons apply and the colliders must
    // not flicker back when one of them goes.
    teleport.reset();
    StepFrames(1);
    EXPECT_FALSE(collidersOn()) << "death keeps them off after the disabler ends";
}

// ---- yaw -----------------------------------------------------------------------------------------

float FacingYaw(const Character& c) {
    // Reads the direction the body really faces, which is the same for 370 and 10 degrees. The
    // mover's currentYawAngle() keeps whole turns, so the two can differ by a multiple of 360.
    return engine::math::YawOf(c.object->transform().forward());
}

TEST_F(MoverTest, ACharacterWithoutYawRequestsFacesYawZero) {
    Floor(0);
    // Built without the settling frames of Bare(), so that the body is turned to 135 degrees
    // before the mover's first stepped frame.
    Character c = MakeCharacter({0, 0, 0});
    c.object->transform().SetRotation(engine::math::YawRotation(135));
    StepFrames(2);
    EXPECT_EQ(c.mover->currentYawAngle(), 0.0f);
    EXPECT_NEAR(FacingYaw(c), 0.0f, 1e-3f);
}

TEST_F(MoverTest, ASmoothingOfZeroSnapsTheBody) {
    Floor(0);
    Character c = Bare();
    // The last argument is the smoothing. Zero means no easing, so the current yaw equals the
    // target after a single frame.
    RotationSource yaw(120, RotationPriorityLevel::Dodge, "Dodge", 0);
    c.mover->yawRotationGroup().AddRotationSource(&yaw);
    StepFrames(1);
    EXPECT_EQ(c.mover->currentYawAngle(), 120.0f);
    EXPECT_EQ(c.mover->targetYawAngle(), 120.0f);
    EXPECT_NEAR(FacingYaw(c), 120.0f, 1e-3f);
}

TEST_F(MoverTest, ASmoothingOfTenTurnsWithATenthOfASecondSmoothingTime) {
    Floor(0);
    Character c = Bare();
    RotationSource yaw(90, RotationPriorityLevel::UserInput, "User Input", 10);
    c.mover->yawRotationGroup().AddRotationSource(&yaw);
    StepFrames(1);
    // One critically damped step from 0 toward 90 with T = 0.1 s over dt = 0.02 s, from rest.
    const float omega = 2 / 0.1f, x = omega * RuntimeTest::kFrame;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    // delta is current minus target, hence negative. e is -36, so the expected yaw is 90 + (-90 -
    // 36) * 0.670, about 5.5 degrees after the first frame.
    const float delta = -90, e = omega * delta * RuntimeTest::kFrame;
    EXPECT_NEAR(c.mover->currentYawAngle(), 90 + (delta + e) * k, 1e-3f);
    StepSeconds(1);
    EXPECT_NEAR(c.mover->currentYawAngle(), 90.0f, 0.01f);
}

TEST_F(MoverTest, TurningFrom350To10GoesThrough360AndTheStoredYawReaches370) {
    Floor(0);
    Character c = Bare();
    RotationSource yaw(350, RotationPriorityLevel::UserInput, "User Input", 0);
    c.mover->yawRotationGroup().AddRotationSource(&yaw);
    StepFrames(1);
    // The same request is changed in place. From 350 the short way to 10 is +20 degrees, so the
    // stored yaw has to end at 370 instead of wrapping.
    yaw.SetRotation(10);
    yaw.SetSmoothing(5);
    float previous = c.mover->currentYawAngle();
    for (int frame = 0; frame < 50; ++frame) {
        StepFrames(1);
        // Checked on every frame because the end pose alone would not tell the directions apart: a
        // turn the long way round also ends facing 10, but its stored yaw would fall.
        EXPECT_GE(c.mover->currentYawAngle(), previous);  // never back through 180
        previous = c.mover->currentYawAngle();
    }
    EXPECT_NEAR(c.mover->currentYawAngle(), 370.0f, 0.01f);
    EXPECT_NEAR(FacingYaw(c), 10.0f, 0.01f);
}

TEST_F(MoverTest, AlignInputYawRaisesTheAlignEventWithTheAngle) {
    Floor(0);
    Character c = Bare();
    // The recorder has to be listening before the call, since the event is expected during
    // AlignInputYaw() itself, with no frame stepped.
    EventRecorder heard(c.mover->alignYawInputEvent());
    c.mover->AlignInputYaw(42.5f);
    EXPECT_EQ(heard.all(), std::vector<float>{42.5f});
}

// ---- jumping -------------------------------------------------------------------------------------

TEST_F(MoverTest, ASecondJumpIsRefusedForAQuarterSecondEvenOnceGroundedAgain) {
    Floor(0);
    Character c = Bare();
    EXPECT_TRUE(c.mover->TryJump(1));
    // Asked again in the same frame, before the character has had time to move.
    EXPECT_FALSE(c.mover->TryJump(1));
    StepFrames(10);  // 0.2 s: the small hop is over
    // 0.2 s after the jump is still inside the quarter second, so having landed is not enough.
    EXPECT_FALSE(c.mover->TryJump(1));
    // Ten more frames bring it to 0.4 s, past the delay.
    StepFrames(10);
    EXPECT_TRUE(c.mover->IsGrounded());
    EXPECT_TRUE(c.mover->TryJump(1));
}

// After leaving the ground a jump is still allowed for 0.15 s.
class MoverCoyoteTest : public MoverTest, public ::testing::WithParamInterface<int> {};

TEST_P(MoverCoyoteTest, AJumpIsAllowedWithinAFifteenthOfASecondAfterLeavingTheGround) {
    const int framesAirborne = GetParam();
    engine::BoxCollider* floor = Floor(0);
    Character c = Bare();
    ASSERT_TRUE(c.mover->IsGrounded());
    // Removing the floor makes the character leave the ground without jumping. Leaving by a jump
    // would bring in the quarter-second delay between jumps and hide the limit tested here.
    engine::DestroyImmediate(&floor->gameObject());
    StepFrames(framesAirborne);
    ASSERT_FALSE(c.mover->IsGrounded());
    const bool allowed = c.controller->timeSinceGrounded() <= 0.15f;
    // Checks the controller's own timer against the frame count first, so a wrong timer cannot
    // make the jump check below agree by accident.
    EXPECT_EQ(allowed, framesAirborne * RuntimeTest::kFrame < 0.15f);
    EXPECT_EQ(c.mover->TryJump(5), allowed);
}

INSTANTIATE_TEST_SUITE_P(Frames, MoverCoyoteTest, ::testing::Values(3, 6, 9),
                         [](const auto& info) { return std::to_string(info.param * 20) + "ms"; });

struct GateCase {
    const char* name;
    // Puts one thing in the way of a jump. The vector is owned by the test and keeps a
    // GravityFreeze alive after the callback returns, because the group is given only a raw
    // pointer.
    std::function<void(Siblings&, Character&, std::vector<std::unique_ptr<GravityFreeze>>&)> block;
};

class MoverGateTest : public MoverTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(MoverGateTest, ABusySiblingOrAFreezeRefusesTheJump) {
    Floor(0);
    Character c = Hero();
    // On the ground a jump would normally be allowed, so the refusal below can only come from the
    // block applied in between.
    ASSERT_TRUE(c.mover->IsGrounded());
    std::vector<std::unique_ptr<GravityFreeze>> held;
    GetParam().block(siblings, c, held);
    EXPECT_FALSE(c.mover->TryJump(5));
    EXPECT_EQ(c.controller->timeSinceJump(), 10.0f);  // no jump happened
}

INSTANTIATE_TEST_SUITE_P(
    Gates, MoverGateTest,
    ::testing::Values(GateCase{"Attacking",
                               [](Siblings& s, Character&, auto&) {
                                   // An attack needs a prefab to start, so a minimal one is made
                                   // whose root carries nothing but an Attack component.
                                   s.attack->StartAttack(engine::Assets::Create<engine::Prefab>(
                                       "Swing",
                                       [](engine::GameObject& root) { root.AddComponent<Attack>(); }));
                               }},
                      GateCase{"Shooting", [](Siblings& s, Character&,
                                              auto&) { veyran::testing::StartFireShot(*s.fireShoot); }},
                      GateCase{"Lifting", [](Siblings& s, Character&,
                                             auto&) { veyran::testing::SetLifting(*s.pickUp, true); }},
                      GateCase{"GravityFrozen",
                               [](Siblings&, Character& c, auto& held) {
                                   // Stored first and registered through held.back(), so the
                                   // pointer given to the group belongs to an object that outlives
                                   // this lambda.
                                   held.push_back(std::make_unique<GravityFreeze>("Teleport"));
                                   c.mover->gravityFreezeGroup().AddGravityFreeze(held.back().get());
                               }}),
    veyran::testing::CaseName());

TEST_F(MoverTest, AbsentSiblingsNeverBlockAJump) {
    Floor(0);
    Character c = Bare();
    EXPECT_TRUE(c.mover->TryJump(5));
    // Read without stepping a frame: TryJump() sets the fall speed straight away, to the power it
    // was given.
    EXPECT_EQ(c.controller->fallSpeed(), 5.0f);
}

TEST_F(MoverTest, AJumpIsRefusedOnGroundTooSteepToStandOn) {
    Floor(-20);
    Box("Cliff", {0, 0, 0}, {6, 0.5f, 6}, {0, 0, 70});
    // A flat starting place, top at 0, where Bare() can settle normally before the character is
    // moved onto the cliff.
    Box("Ledge", {-10, -0.5f, 0}, {4, 1, 4});
    Character c = Bare({-10, 0, 0});
    c.object->transform().SetPosition({0.6f, 1.4f, 0});
    // StepUntil gives a positive result once the condition holds within the frame limit, so the
    // assert stops the test if the slope is never touched.
    ASSERT_GT(StepUntil([&] { return c.controller->onSlope(); }, 10), 0);
    EXPECT_FALSE(c.mover->TryJump(5));
}

// ---- one walk over every kind of ground ----------------------------------------------------------

// Moves its platform a fixed displacement at each fixed step.
class PlatformDriver : public engine::Component {
public:
    Vector3 displacement{0, 0, 0};  // metres per fixed step

private:
    // A fixed distance per fixed step, so speed is displacement / 0.02 s: 0.02 m per step is 1
    // m/s.
    void FixedUpdate() override { transform().SetPosition(transform().position() + displacement); }
};

// Walks a hero, by its mover's requests, up a step, into a slope too steep to climb, off a high edge,
// into a jump under a low ceiling and onto a moving platform.
TEST_F(MoverTest, AWalkOverStepSlopeEdgeCeilingAndPlatformBehavesAtEachAsDescribed) {
    Box("Start", {-1.5f, -1.5f, 0}, {7, 3, 6});         // top 0, x up to 2
    Box("Terrace", {5.5f, -1.375f, 0}, {7, 3.25f, 6});  // top 0.25 from x = 2: a step; edge at z = 3
    Box("Cliff", {9.435f, 0.165f, 0}, {6, 0.5f, 6}, {0, 0, 70});  // 70-degree face at x = 9.2
    // Spans z = 3 to 11, so it starts right under the terrace's edge and meets the platform, at
    // the same height, at z = 11.
    Box("Yard", {5.5f, -2.5f, 7}, {15, 1, 8});                    // top -2, beyond the terrace's edge
    Box("Ceiling", {6.5f, 0.3f, 7}, {7, 0.2f, 2});                // underside 2.2 above the yard
    engine::BoxCollider* platform = Box("Platform", {6.5f, -2.25f, 12}, {7, 0.5f, 2});  // top -2
    // Added before MovingPlatform so that the object has already moved when the platform measures
    // the same step. It stays still until its displacement is set near the end.
    auto* driver = platform->gameObject().AddComponent<PlatformDriver>();
    platform->gameObject().AddComponent<MovingPlatform>();

    Character c = Bare();
    MovementSource walk({5, 0, 0}, nullptr, MovementPriorityLevel::UserInput, Mode::Additive, "User Input");
    // This one request steers the whole walk. Later stages call SetMovement() on it rather than
    // registering new ones, so the stages must run in this order.
    c.mover->movementGroup().AddMovementSource(&walk);

    // Up the 0.25 m step (below the 0.35 m step height) without stopping.
    ASSERT_GT(StepUntil([&] { return c.position().x > 3; }, 60), 0);
    EXPECT_NEAR(c.position().y, 0.25f, 0.02f);
    EXPECT_TRUE(c.controller->grounded());

    // Into the 70-degree face: held at its foot, never climbing it.
    StepSeconds(1.5f);
    EXPECT_LT(c.position().x, 9.2f);  // the face's foot
    EXPECT_LT(c.position().y, 0.25f + 0.1f);
    const float stoppedX = c.position().x;
    StepSeconds(0.5f);
    // Free walking would cover another 2.5 m in that half second; a hero held by the face must
    // barely move.
    EXPECT_NEAR(c.position().x, stoppedX, 0.05f);

    // Slowly to the terrace's edge, stopping once the ground probe loses it: the rim that still
    // rests on the edge slips off, and the hero drops 2.25 m into the yard.
    walk.SetMovement({0, 0, 1});
    ASSERT_GT(StepUntil([&] { return !c.controller->grounded(); }, 250), 0);
    walk.SetMovement({0, 0, 0});
    ASSERT_GT(StepUntil([&] { return c.controller->timeSinceSlip() < 0.1f; }, 10), 0);
    ASSERT_GT(StepUntil([&] { return c.controller->grounded(); }, 100), 0);
    StepFrames(10);
    EXPECT_NEAR(c.position().y, -2.0f, 0.02f);
    // One capsule radius past the edge means the body no longer overlaps the terrace, so it truly
    // slipped off.
    EXPECT_GT(c.position().z, 3.0f + kRadius);

    // Under the ceiling, a jump bumps the head: the rise stops at -3 m/s, and the hero lands again.
    walk.SetMovement({0, 0, 3});
    // z = 7 is the middle of the ceiling, which spans z = 6 to 8.
    ASSERT_GT(StepUntil([&] { return c.position().z > 7; }, 200), 0);
    walk.SetMovement({0, 0, 0});
    StepFrames(5);
    // Created just before the jump so that it counts the bumps of this jump alone.
    EventRecorder bumps(c.controller->headBumpEvent());
    ASSERT_TRUE(c.mover->TryJump(8));
    ASSERT_GT(StepUntil([&] { return !bumps.empty(); }, 20), 0);
    EXPECT_LE(c.controller->fallSpeed(), -3.0f);
    // Feet plus body height is the top of the head, which may not pass the ceiling's underside at
    // y = 0.2 by more than a centimetre.
    EXPECT_LT(c.position().y + kHeight, 0.2f + 0.01f);
    ASSERT_GT(StepUntil([&] { return c.controller->grounded(); }, 100), 0);
    EXPECT_EQ(bumps.count(), 1u);

    // Onto the platform; standing still, it carries the hero at its own 1 m/s.
    walk.SetMovement({0, 0, 3});
    ASSERT_GT(StepUntil([&] { return c.position().z > 12; }, 300), 0);
    walk.SetMovement({0, 0, 0});
    StepFrames(5);
    // Set only once the hero stands on the platform. The ten frames that follow let the carrying
    // reach full speed before the start is sampled.
    driver->displacement = {0.02f, 0, 0};
    StepFrames(10);
    EXPECT_EQ(c.controller->currentMovingPlatform(), platform->GetComponent<MovingPlatform>());
    const float carriedFrom = c.position().x;
    StepSeconds(1);
    EXPECT_NEAR(c.position().x - carriedFrom, 1.0f, 0.05f);
    EXPECT_NEAR(c.position().y, -2.0f, 0.02f);
    EXPECT_TRUE(c.controller->grounded());
}

// ---- steady state --------------------------------------------------------------------------------

TEST_F(MoverTest, ASteadyWalkWithManyRequestsAllocatesNothingPerFrame) {
    Floor(0);
    Character c = Hero();
    // Debug is on during the measurement, so whatever the behaviours do in that mode counts
    // towards the allocations too.
    c.actor->SetDebug(true);
    const MovementPriorityLevel levels[] = {
        MovementPriorityLevel::UserInput,  MovementPriorityLevel::Wind,   MovementPriorityLevel::FlameBoost,
        MovementPriorityLevel::Sliding,    MovementPriorityLevel::GetHit, MovementPriorityLevel::AttackMotion,
        MovementPriorityLevel::SpeedBoost, MovementPriorityLevel::Scooter};
    // Held by unique_ptr so each request keeps its address while the vector grows; the group has
    // only the raw pointers.
    std::vector<std::unique_ptr<MovementSource>> requests;
    for (MovementPriorityLevel level : levels) {
        requests.push_back(std::make_unique<MovementSource>(Vector3(0.3f, 0, 0.2f), nullptr, level,
                                                            Mode::Additive, "Request"));
        c.mover->movementGroup().AddMovementSource(requests.back().get());
    }
    RotationSource stick(30, RotationPriorityLevel::UserInput, "User Input", 10);
    RotationSource lockOn(60, RotationPriorityLevel::Targeting, "Lock-on", 5);
    c.mover->yawRotationGroup().AddRotationSource(&stick);
    c.mover->yawRotationGroup().AddRotationSource(&lockOn);
    StepFrames(50);  // every buffer has reached its working size

    // Starts counting after the warm-up, so the first growth of the buffers is left out.
    veyran::testing::AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        // The value really changes each frame, so a mover that allocated only on a changed request
        // would be caught as well.
        requests.front()->SetMovement(Vector3(0.3f, 0, 0.2f + 0.001f * frame));  // the stick, every frame
        StepFrames(1);
    }
    EXPECT_EQ(counter.count(), 0);
    // Eight requests of 0.3 m/s add up to 2.4 m/s, about 7.2 m over the 150 frames. Five of them
    // would give only 4.5 m, so this also shows that the requests are summed.
    EXPECT_GT(c.position().x, 5.0f);  // it did walk
}

// ---- debug text and bad set-ups ------------------------------------------------------------------

TEST_F(MoverTest, WritesItsPositionLineToTheDebugTextEachFrame) {
    Floor(0);
    Hero({1, 0, -3.25f});
    StepFrames(2);
    // Two decimals are expected, and the start position has a negative and a fractional part so
    // that sign and rounding both show.
    EXPECT_NE(siblings.debug->lastDebugInfo().find("Current Position: (1.00, 0.00, -3.25)\n"),
              std::string::npos)
        << siblings.debug->lastDebugInfo();
}

TEST_F(MoverTest, WithoutAControllerItLogsOneErrorNeverJumpsAndStillTurns) {
    engine::GameObject* object = engine::GameObject::Create("Statue");
    Actor_Movement* mover = nullptr;
    {
        // The batch stays open until the mover is listed with its actor, so both are created and
        // wired as one unit.
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        mover = object->AddComponent<Actor_Movement>();
        actor->SetActorBehaviours({mover});
    }
    RotationSource yaw(90, RotationPriorityLevel::Cutscene, "Cutscene", 0);
    mover->yawRotationGroup().AddRotationSource(&yaw);
    StepFrames(20);
    EXPECT_FALSE(mover->TryJump(5));
    EXPECT_FALSE(mover->IsGrounded());
    // Unlike TryJump(), this returns nothing to check; it is here to show that a direct jump
    // without a controller does no harm.
    mover->Jump(5);
    EXPECT_NEAR(engine::math::YawOf(object->transform().forward()), 90.0f, 1e-3f);
    // The error appears once although twenty frames and three calls went by.
    EXPECT_EQ(log.Count(LogLevel::Error, "Actor_Movement on \"Statue\" has no character controller"), 1);
}

TEST_F(MoverTest, ANaNVelocityRequestStopsTheCharacterWithAnErrorAndAFiniteOneMovesItAgain) {
    Floor(0);
    Character c = Bare();
    MovementSource stick({0, 0, 0}, nullptr, MovementPriorityLevel::UserInput, Mode::Additive, "User Input");
    c.mover->movementGroup().AddMovementSource(&stick);
    for (int frame = 0; frame < 10; ++frame) {
        // Only x is NaN, yet the valid 4 m/s along z must be dropped with it. Otherwise the ten
        // frames would move the character 0.8 m.
        stick.SetMovement({std::numeric_limits<float>::quiet_NaN(), 0, 4});
        StepFrames(1);
    }
    const Vector3 stopped = c.position();
    EXPECT_TRUE(std::isfinite(stopped.x) && std::isfinite(stopped.z));
    EXPECT_NEAR(stopped.z, 0.0f, 0.01f);
    // One error for ten bad frames, and it names the request.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"User Input\""), 1);
    stick.SetMovement({0, 0, 4});
    // The same request recovers without being added again: 0.5 s at 4 m/s is 2 m.
    StepSeconds(0.5f);
    EXPECT_NEAR(c.position().z, 2.0f, 0.1f);
}

TEST_F(MoverTest, ARequestDestroyedBeforeItIsAddedNeverHoldsTheCharacter) {
    Floor(0);
    Character c = Bare();
    MovementSource stick({0, 0, 4}, nullptr, MovementPriorityLevel::UserInput, Mode::Additive, "User Input");
    auto hold = std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Cutscene,
                                                 Mode::Override, "Cutscene");
    GravityFreeze freeze("Cutscene");
    c.mover->movementGroup().AddMovementSource(&stick);
    // Destroyed but still allocated, so the group receives a valid pointer to a finished request.
    // If it were accepted, this zero override at cutscene priority could pin the character in
    // place with nobody left to end it.
    hold->Destroy();
    freeze.Destroy();
    c.mover->movementGroup().AddMovementSource(hold.get());
    c.mover->gravityFreezeGroup().AddGravityFreeze(&freeze);
    StepSeconds(0.5f);
    EXPECT_NEAR(c.position().z, 2.0f, 0.1f);
    EXPECT_FALSE(c.mover->gravityFreezeGroup().GravityFrozen());
    // One error for the movement request and one for the gravity freeze.
    EXPECT_EQ(log.Count(LogLevel::Error, "destroyed before it was added"), 2);
}

}  // namespace
}  // namespace movement_test
