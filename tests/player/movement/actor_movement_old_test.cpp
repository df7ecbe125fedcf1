/*
 * Drives a legacy-moved character through simulated frames and checks how it falls, lands, jumps,
 * slides, turns and walks. A test typically lays out boxes or a floor, makes the character, steps
 * the world until some state is reached, then reads the mover's speeds, events and request groups.
 * Motion is asked for by adding sources to the lateral, vertical or yaw group; a group receives a
 * plain pointer, while the fixture or the test keeps the source alive. Tests that need firm ground
 * step the world first, because the character starts above it or has yet to find it.
 */
#include "player/movement/actor_movement_old.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "devtools/actor_debug.h"
#include "forms/transformation/actor_transformation.h"
#include "legacy_mover_world.h"
#include "story/activities/cutscenes.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "ui/menus/pause_receiver.h"

namespace movement_test {
namespace {

using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// Adds one owned walking request to the stepped world. The request is a fixture member so that it
// outlives the call that registers it and stays valid while the test steps.
class LegacyMoverTest : public LegacyMoverWorld {
protected:
    // A lateral request of the test's own, so the character can be walked around.
    MovementSource* Walk(LegacyCharacter& c, const Vector3& velocity) {
        // A second call builds the new request and then destroys the old one, so the fixture holds
        // a single walk at a time.
        walk = std::make_unique<MovementSource>(velocity, nullptr, MovementPriorityLevel::UserInput,
                                                MovementSource::MotionType::Override, "Walk");
        // The group gets a bare pointer; ownership stays with the fixture.
        c.mover->lateralMovementGroup().AddMovementSource(walk.get());
        return walk.get();
    }

    std::unique_ptr<MovementSource> walk;
};

// ---- gravity and landing -------------------------------------------------------------------------

TEST_F(LegacyMoverTest, FallsUnderItsGravityAndIsPressedToTheGroundOnLanding) {
    Floor();
    LegacyCharacter c = MakeLegacy({0, 4, 0});
    StepFrames(10);  // 0.2 s of fall from rest
    EXPECT_FALSE(c.mover->grounded());
    EXPECT_NEAR(c.mover->fallSpeed(), -kLegacyGravity * 0.2f, 1e-3);

    // A result above zero means the condition was met, so the ASSERT ends the test here if the
    // character never lands.
    ASSERT_GT(StepUntil([&] { return c.mover->grounded(); }), 0);
    StepFrames(5);
    // At rest the controller keeps its skin width between the feet and the floor, so the feet
    // settle slightly above 0 rather than on it.
    EXPECT_NEAR(c.feet().y, c.controller->skinWidth(), 0.02);
    EXPECT_FLOAT_EQ(c.mover->fallSpeed(), Actor_MovementOld::kGroundPressSpeed);
    EXPECT_TRUE(c.mover->IsGrounded());
}

TEST_F(LegacyMoverTest, FallSpeedStopsAtTheTerminalSpeed) {
    LegacyCharacter c = MakeLegacy({0, 1000, 0});  // nothing below
    StepSeconds(5);
    // Exact equality is meant: the speed is clamped at the limit, not merely close to it.
    EXPECT_FLOAT_EQ(c.mover->fallSpeed(), -Actor_MovementOld::kTerminalFallSpeed);
}

struct LandingCase {
    std::string name;
    float height;   // metres of the drop
    float gravity;  // m/s^2
    // True when this drop should raise the land event and restart the time since landing.
    bool hard;
};

class LegacyLandingTest : public LegacyMoverTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LegacyLandingTest, OnlyAFastLongFallAnnouncesItsLanding) {
    Floor();
    LegacyCharacter c = MakeLegacy({0, GetParam().height, 0});
    c.mover->SetGravity(GetParam().gravity);
    // Attached before the first step, so the recorder cannot miss the landing.
    EventRecorder landed(c.mover->landEvent());
    ASSERT_GT(StepUntil([&] { return c.mover->grounded(); }), 0);
    EXPECT_EQ(landed.count(), GetParam().hard ? 1u : 0u);
    // Compares two booleans: a hard landing has just restarted the timer, while a soft one must
    // leave it untouched, so it reads 0.05 s or more.
    EXPECT_EQ(c.mover->timeSinceLand() < 0.05f, GetParam().hard);
    StepSeconds(1);
    EXPECT_EQ(landed.count(), GetParam().hard ? 1u : 0u);  // standing is not landing again
}

INSTANTIATE_TEST_SUITE_P(Drops, LegacyLandingTest,
                         ::testing::Values(LandingCase{"HighDrop", 6, 20, true},
                                           LandingCase{"ShortDrop", 1.5f, 20, false},
                                           LandingCase{"HighDropInLowGravity", 6, 5, false}),
                         veyran::testing::CaseName());

TEST_F(LegacyMoverTest, WalkingOffAnEdgeStartsTheFallFromOneMetrePerSecond) {
    Box("Ledge", {0, -0.5f, 0}, {2, 1, 2});
    LegacyCharacter c = MakeLegacy({0, 1, 0});  // drops onto it, so it is pressed down
    StepSeconds(0.5f);
    ASSERT_TRUE(c.mover->grounded());
    // The press speed must be in force before the walk starts, or the check after the edge could
    // not tell whether it was dropped.
    ASSERT_FLOAT_EQ(c.mover->fallSpeed(), Actor_MovementOld::kGroundPressSpeed);
    Walk(c, {0, 0, 3});
    ASSERT_GT(StepUntil([&] { return !c.mover->grounded(); }), 0);
    // -1 m/s, then one frame of gravity: not the -20 that held it on the ground.
    EXPECT_NEAR(c.mover->fallSpeed(), -1 - kLegacyGravity * kFrame, 1e-4);
}

// ---- jumps ---------------------------------------------------------------------------------------

TEST_F(LegacyMoverTest, JumpsFromTheGroundOnlyNeverInTheAir) {
    Floor();
    LegacyCharacter c = MakeLegacy({0, 0.1f, 0});
    EventRecorder jumped(c.mover->jumpEvent());
    StepSeconds(0.3f);
    // The jump takes effect inside the call: the event, the upward speed and the restarted timer
    // are all checked before another frame is stepped.
    c.mover->TryJump(8);
    EXPECT_EQ(jumped.count(), 1u);
    EXPECT_FLOAT_EQ(c.mover->fallSpeed(), 8);
    EXPECT_FLOAT_EQ(c.mover->timeSinceJump(), 0);

    // Both conditions are asserted before the second try, so its refusal is tested in the middle
    // of the rise and not near the ground.
    StepFrames(10);  // well off the ground and still rising
    ASSERT_FALSE(c.mover->grounded());
    ASSERT_GT(c.mover->fallSpeed(), 0);
    c.mover->TryJump(8);
    EXPECT_EQ(jumped.count(), 1u);

    ASSERT_GT(StepUntil([&] { return c.mover->grounded(); }), 0);
    StepFrames(1);
    c.mover->TryJump(8);  // and again once back down
    EXPECT_EQ(jumped.count(), 2u);
}

// Declared ahead because the case struct's function pointer takes the fixture, while the fixture
// takes the case as its parameter.
class LegacyJumpGateTest;

struct JumpGateCase {
    std::string name;
    // Switches the gate on or off. A plain function pointer accepts only lambdas without captures,
    // so whatever a gate needs must live in the fixture passed to it.
    void (*hold)(LegacyJumpGateTest&, bool on);
};

// Its members are public because the gate lambdas are written outside the class and reach the
// character and the held request through a reference.
class LegacyJumpGateTest : public LegacyMoverTest, public ::testing::WithParamInterface<JumpGateCase> {
public:
    LegacyCharacter c;
    Actor_Transformation* transformation = nullptr;
    std::unique_ptr<MovementSource> hold;  // a vertical override above gravity
};

TEST_P(LegacyJumpGateTest, RefusesWhileHeldAndJumpsOnceReleased) {
    Floor();
    c = MakeLegacy({0, 0.1f, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
        list.push_back(transformation = o.AddComponent<Actor_Transformation>());
    });
    EventRecorder jumped(c.mover->jumpEvent());
    StepSeconds(0.3f);
    // A frame is stepped after each change of the gate, so the jump is tried against a mover that
    // has already run under the new state.
    GetParam().hold(*this, true);
    StepFrames(1);
    c.mover->TryJump(8);
    EXPECT_EQ(jumped.count(), 0u);
    GetParam().hold(*this, false);
    StepFrames(1);
    c.mover->TryJump(8);
    EXPECT_EQ(jumped.count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, LegacyJumpGateTest,
    ::testing::Values(
        JumpGateCase{"Paused", [](LegacyJumpGateTest&,
                                  bool on) { on ? PauseReceiver::Pause() : PauseReceiver::Unpause(); }},
        JumpGateCase{"Cutscene", [](LegacyJumpGateTest&, bool on) { Cutscenes::SetInCutscene(on); }},
        JumpGateCase{"GravityOutranked",
                     [](LegacyJumpGateTest& t, bool on) {
                         // Destroying the request is the whole release. It also clears an earlier
                         // hold before a new one is made.
                         t.hold.reset();
                         if (!on) return;
                         t.hold = std::make_unique<MovementSource>(
                             Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Cutscene,
                             MovementSource::MotionType::Override, "Hold");
                         t.c.mover->verticalMovementGroup().AddMovementSource(t.hold.get());
                     }}),
    veyran::testing::CaseName());

// ---- slides --------------------------------------------------------------------------------------

TEST_F(LegacyMoverTest, SteepGroundSlidesDownhillUpToTenMetresPerSecondAndStopsOnTheFlat) {
    Floor(-20);
    // A long 55 degree slope falling toward +z, its surface through the character's feet.
    Box("Slope", {0, -4.39f, 2.46f}, {6, 1, 30}, {55, 0, 0});
    // The feet start on the surface: the middle of the top face is at about y -4.10, z 2.87, and
    // climbing back 2.87 m at tan 55 (1.43) brings it to about 0 at z = 0.
    LegacyCharacter c = MakeLegacy({0, 0, 0});
    ASSERT_GT(StepUntil([&] { return c.mover->sliding(); }), 0);
    ASSERT_NE(c.mover->slideMovement(), nullptr);
    StepSeconds(0.5f);
    ASSERT_TRUE(c.mover->sliding());
    // About 5 m/s after half a second means the slide gains roughly 10 m/s each second.
    EXPECT_NEAR(c.mover->slideSpeed(), 5, 0.25);
    const Vector3 slide = c.mover->slideMovement()->movement();
    EXPECT_GT(slide.z, 0);  // downhill
    EXPECT_LT(slide.y, 0);
    // The slide runs along the surface, so its length, not its horizontal part, equals the slide
    // speed. At 5 m/s on 55 degrees that is about 2.9 forward and 4.1 down.
    EXPECT_NEAR(glm::length(slide), c.mover->slideSpeed(), 1e-3);
    // By now 1.2 s of sliding would give about 12 m/s without the cap, so this reading has to come
    // from the limit.
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(c.mover->slideSpeed(), Actor_MovementOld::kMaxSlideSpeed);

    // Down on the floor the slide lingers a quarter second, then both requests go.
    ASSERT_GT(StepUntil([&] { return !c.mover->sliding(); }, 1000), 0);
    EXPECT_EQ(c.mover->slideMovement(), nullptr);
    EXPECT_FLOAT_EQ(c.mover->slideRotationAngle(), 0);
    // This test adds no requests of its own, so empty groups show that the slide took its lateral
    // and yaw requests back out.
    EXPECT_EQ(c.mover->lateralMovementGroup().movementSources().size(), 0u);
    EXPECT_EQ(c.mover->yawRotationGroup().rotationSources().size(), 0u);
}

TEST_F(LegacyMoverTest, AJumpWhileSlidingLeapsOffTheSlopeAndItsPushFades) {
    Floor(-20);
    Box("Slope", {0, -4.39f, 2.46f}, {6, 1, 30}, {55, 0, 0});
    LegacyCharacter c = MakeLegacy({0, 0, 0});
    ASSERT_GT(StepUntil([&] { return c.mover->sliding(); }), 0);
    StepFrames(1);
    c.mover->TryJump(8);
    // The jump follows the ground normal: 8 m/s off a 55 degree slope splits into about 6.55
    // sideways and 4.59 up.
    const Vector3 push = c.mover->gravityMovement()->movement();
    EXPECT_NEAR(glm::length(push), 8, 1e-3);
    EXPECT_NEAR(push.z, 8 * std::sin(55 * engine::math::kDeg2Rad),
                0.05);  // out of the slope, not straight up
    StepFrames(10);     // 0.2 s: the sideways push fades by 10 m/s each second
    // Only the sideways part is compared, about 6.55 down to 4.55, since gravity changes the
    // vertical part in the same frames.
    EXPECT_NEAR(c.mover->gravityMovement()->movement().z, push.z - 2, 1e-3);
}

TEST_F(LegacyMoverTest, GroundGentlerThanTheSlideAngleDoesNotSlide) {
    Floor(-20);
    // Placed like the steep slope, with its surface passing through the feet at z = 0, but tilted
    // 30 degrees.
    Box("Slope", {0, -2.93f, 4.08f}, {6, 1, 30}, {30, 0, 0});
    LegacyCharacter c = MakeLegacy({0, 0, 0});
    ASSERT_GT(StepUntil([&] { return c.mover->grounded(); }), 0);
    StepSeconds(1);
    EXPECT_FALSE(c.mover->sliding());
    // The angle also proves where he stands: the flat floor below would give 0 degrees.
    EXPECT_NEAR(std::acos(c.mover->groundNormal().y) * engine::math::kRad2Deg, 30, 0.5);  // on the slope
}

// Standing with his heels at an edge, the backward ray looks only just below his feet: steep ground
// far below the drop behind him is not the ground he stands on.
TEST_F(LegacyMoverTest, ASlopeFarBelowTheEdgeBehindHimDoesNotTiltTheGroundHeStandsOn) {
    Box("Ledge", {0, -0.5f, 4.95f}, {6, 1, 10.1f});          // its back edge at z = -0.1
    Box("Slope Below", {0, -5, -1}, {6, 1, 6}, {55, 0, 0});  // 55 degrees, metres down, behind him
    LegacyCharacter c = MakeLegacy({0, 0, 0});
    ASSERT_GT(StepUntil([&] { return c.mover->grounded(); }), 0);
    StepSeconds(0.5f);
    // A normal of (0, 1, 0) is the ledge's flat top; mixing in the slope below would lower y and
    // push z away from 0.
    EXPECT_NEAR(c.mover->groundNormal().y, 1, 1e-4);
    EXPECT_NEAR(c.mover->groundNormal().z, 0, 1e-4);
    EXPECT_FALSE(c.mover->sliding());
}

// ---- fixed step ----------------------------------------------------------------------------------

struct TurnCase {
    std::string name;
    float smoothing;  // the yaw request's, read as a rate per second
    float afterOne;   // degrees after one fixed step toward 90
    float afterTwo;
};

class LegacyTurnTest : public LegacyMoverTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LegacyTurnTest, TurnsTheBodyByAFractionOfTheRemainingAngle) {
    Floor();
    LegacyCharacter c = MakeLegacy({0, 0.1f, 0});
    StepFrames(1);
    // Lives on the stack and is lent to the group by address, so it must stay in scope for the
    // steps that follow.
    RotationSource yaw(90, RotationPriorityLevel::Targeting, "Test", GetParam().smoothing);
    c.mover->yawRotationGroup().AddRotationSource(&yaw);
    StepFrames(1);
    EXPECT_NEAR(c.mover->currentYawAngle(), GetParam().afterOne, 1e-3);
    StepFrames(1);
    EXPECT_NEAR(c.mover->currentYawAngle(), GetParam().afterTwo, 1e-3);
    EXPECT_FLOAT_EQ(c.mover->targetYawAngle(), 90);
    // The mover's own angle could be right while the body lags, so the object's facing is checked
    // as well.
    EXPECT_NEAR(engine::math::YawOf(c.object->transform().forward()), GetParam().afterTwo, 1e-2);
}

// One 0.02 s step covers rate * 0.02 of what remains. Rate 5 covers a tenth: 9 of 90, then 8.1 of
// 81, making 17.1. Rate 25 covers half: 45, then 22.5 more. Zero means no smoothing, so the first
// step reaches 90.
INSTANTIATE_TEST_SUITE_P(Rates, LegacyTurnTest,
                         ::testing::Values(TurnCase{"Rate5", 5, 9, 17.1f}, TurnCase{"Rate25", 25, 45, 67.5f},
                                           TurnCase{"NoSmoothingSnaps", 0, 90, 90}),
                         veyran::testing::CaseName());

TEST_F(LegacyMoverTest, MovesByTheLateralAndVerticalSumsEachFixedStep) {
    Floor();
    LegacyCharacter c = MakeLegacy({0, 0.1f, 0});
    StepSeconds(0.3f);
    const Vector3 start = c.feet();
    Walk(c, {3, 0, 0});
    StepSeconds(1);
    EXPECT_NEAR(c.feet().x - start.x, 3, 0.05);
    // The constant downward press must neither sink the character into the floor nor lift it while
    // it walks.
    EXPECT_NEAR(c.feet().y, start.y, 0.02);

    Cutscenes::SetInCutscene(true);  // a cutscene holds it still
    // The walk request is still registered, so standing still here is the cutscene's doing and not
    // a lack of input.
    const Vector3 held = c.feet();
    StepSeconds(0.5f);
    EXPECT_NEAR(glm::length(c.feet() - held), 0, 1e-4);
}

TEST_F(LegacyMoverTest, WithoutAControllerItStaysAirborneAndSaysSoOnce) {
    // The last argument leaves the mover without its controller, though the character still
    // carries one that can be assigned later.
    LegacyCharacter c = MakeLegacy({0, 5, 0}, {}, false);
    StepSeconds(1);
    EXPECT_FALSE(c.mover->grounded());
    EXPECT_FLOAT_EQ(c.feet().y, 5);
    // A full second of steps has passed, so a count of one shows that the error is not repeated
    // each frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no character controller"), 1);

    c.mover->SetCharacterController(c.controller);  // assigned late: it falls from then on
    StepSeconds(0.2f);
    EXPECT_LT(c.feet().y, 5);
}

TEST_F(LegacyMoverTest, DebugTextShowsGroundingAndTheLateralRequests) {
    Floor();
    Actor_Debug* debug = nullptr;
    LegacyCharacter c =
        MakeLegacy({0, 0.1f, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            // Inserted ahead of the behaviours already in the list, where the jump gate test
            // appends its own.
            list.insert(list.begin(), debug = o.AddComponent<Actor_Debug>());
        });
    c.actor->SetDebug(true);
    Walk(c, {1, 0, 0});
    StepSeconds(0.3f);
    // The line breaks are part of the match: the walk must come directly after the grounding line,
    // with no other source between them.
    EXPECT_NE(debug->lastDebugInfo().find("\nGrounded: YES\nSource: Walk\n"), std::string::npos)
        << debug->lastDebugInfo();
}

}  // namespace
}  // namespace movement_test
