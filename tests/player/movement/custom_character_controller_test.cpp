/*
 * Drives the character controller over boxes in a stepped physics world and reads back its ground
 * state, fall speed, position and events. The usual test builds its geometry, then a character
 * without a mover, and lets some fixed frames pass so the body settles before it writes velocities
 * or jumps. Fall speed is positive upwards. A fixed frame is 0.02 s and gravity is 20 m/s^2, and
 * the expected values below are worked out from those two.
 */
#include "player/movement/custom_character_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "character_world.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "player/movement/movement_source.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "world/movers/moving_platform.h"

namespace movement_test {
namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// The controller alone: the test writes what the mover would.
class ControllerTest : public CharacterWorld {
protected:
    // Passes no extra behaviours and false for `withMover`, so lateral velocity, gravity and jumps
    // come from the test's calls. `feet` is where the soles start: y = 0 stands on Floor(0).
    Character Alone(const Vector3& feet) { return MakeCharacter(feet, {}, false); }
};

// ---- ground --------------------------------------------------------------------------------------

TEST_F(ControllerTest, StandsOnFlatGroundHeldStillWithItsNormalAndCollider) {
    engine::BoxCollider* floor = Floor(0);
    Character c = Alone({0, 0, 0});
    StepFrames(10);
    EXPECT_TRUE(c.controller->grounded());
    EXPECT_FALSE(c.controller->onSlope());
    // Compared exactly: a standing body must not gather gravity. Ten unheld frames would have
    // built up 10 * 0.02 * 20 = 4 m/s downwards.
    EXPECT_EQ(c.controller->fallSpeed(), 0.0f);
    EXPECT_NEAR(c.controller->groundNormal().y, 1.0f, 1e-4f);
    EXPECT_EQ(c.controller->groundedObject(), floor);
    // One frame is allowed because the timer may already have counted the current step; the 1e-6
    // absorbs float rounding.
    EXPECT_LE(c.controller->timeSinceGrounded(), RuntimeTest::kFrame + 1e-6f);
    EXPECT_NEAR(c.position().y, 0.0f, 0.01f);
}

TEST_F(ControllerTest, WithNothingBelowFallsUnderGravityAndCountsTimeSinceGrounded) {
    Character c = Alone({0, 10, 0});
    StepFrames(10);
    EXPECT_FALSE(c.controller->grounded());
    // Ten steps of 0.02 s at 20 m/s^2 give 4 m/s, negative because the body moves down.
    EXPECT_NEAR(c.controller->fallSpeed(), 10 * RuntimeTest::kFrame * kGravity, 1e-3f);
    EXPECT_LT(c.position().y, 10.0f);
    EXPECT_EQ(c.controller->currentMovingPlatform(), nullptr);
    // With the 0.2 s already fallen the total is 11.2 s, past the cap, so the exact comparison
    // with 10 holds only if the timer stops there.
    StepSeconds(11);
    EXPECT_EQ(c.controller->timeSinceGrounded(), 10.0f);  // capped
}

TEST_F(ControllerTest, SteepGroundWithNothingWalkableIsASlopeAndTheBodySlidesUnderGravity) {
    Floor(-20);
    // A 70-degree face: the box is tipped about z, its top facing up and to -x.
    Box("Cliff", {0, 0, 0}, {6, 0.5f, 6}, {0, 0, 70});
    // The ledge's top is at y = 0. The body is grounded here first, so the timer is known to be
    // running from a real contact before the body is put on the steep face.
    Box("Ledge", {-10, -0.5f, 0}, {4, 1, 4});
    Character c = Alone({-10, 0, 0});
    StepFrames(5);
    ASSERT_TRUE(c.controller->grounded());
    c.object->transform().SetPosition({0.6f, 1.4f, 0});
    // StepUntil returns -1 when the limit runs out, so the assertion below on a positive count
    // also catches a slope that was never reported.
    const int frames = StepUntil([&] { return c.controller->onSlope(); }, 50);
    ASSERT_GT(frames, 0);
    // Read once the slope is reported. Five more frames must add the full 0.1 s, which shows that
    // touching steep ground does not count as being grounded.
    const float timer = c.controller->timeSinceGrounded();
    const float startY = c.position().y;
    StepFrames(5);
    EXPECT_NEAR(c.controller->timeSinceGrounded(), timer + 5 * RuntimeTest::kFrame, 1e-4f);  // never reset
    EXPECT_LT(c.controller->fallSpeed(), 0.0f);
    EXPECT_LT(c.position().y, startY);
}

TEST_F(ControllerTest, WalkableSlopeHoldsTheBodyAndIsNotASlope) {
    // The ramp's top at x = 0 is near -0.3 + 0.25 / cos 25 = -0.02, so the feet drop about 0.6 m.
    // That takes about a quarter of a second; forty frames (0.8 s) leave time to settle.
    Box("Ramp", {0, -0.3f, 0}, {8, 0.5f, 8}, {0, 0, 25});
    Character c = Alone({0, 0.6f, 0});
    StepFrames(40);
    EXPECT_TRUE(c.controller->grounded());
    EXPECT_FALSE(c.controller->onSlope());
    const float y = c.position().y;
    StepFrames(20);
    EXPECT_NEAR(c.position().y, y, 0.02f);  // held, not sliding
}

// ---- stepping ------------------------------------------------------------------------------------

struct LedgeCase {
    const char* name;
    float ledge;  // metres
    // True when the feet should end on top of the ledge, false when its front face should stop the
    // body.
    bool climbs;
};

class ControllerLedgeTest : public ControllerTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(ControllerLedgeTest, ClimbsALedgeBelowTheGroundedStepHeightAndIsBlockedByAHigherOne) {
    const LedgeCase& p = GetParam();
    Floor(0);
    // The box is centred at half its height so that it rests on the floor. It spans x = 2 to 4, so
    // x = 2 is the front face that the checks below compare with.
    Box("Ledge", {3, p.ledge / 2, 0}, {2, p.ledge, 4});
    Character c = Alone({0, 0, 0});
    StepFrames(5);
    c.controller->SetLateralVelocity(6, 0);
    // At 6 m/s an unhindered body covers 3.6 m, which ends on top of the ledge and short of its
    // far side at x = 4. A longer run would walk off and spoil the height check.
    StepSeconds(0.6f);
    if (p.climbs) {
        EXPECT_NEAR(c.position().y, p.ledge, 0.02f);
        EXPECT_GT(c.position().x, 2.0f);
    } else {
        EXPECT_NEAR(c.position().y, 0.0f, 0.02f);
        EXPECT_LT(c.position().x, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ledges, ControllerLedgeTest,
                         ::testing::Values(LedgeCase{"Low", 0.2f, true}, LedgeCase{"JustBelow", 0.33f, true},
                                           LedgeCase{"TooHigh", 0.5f, false}),
                         veyran::testing::CaseName());

TEST_F(ControllerTest, SnapsDownWhenWalkingOffALowLedge) {
    Floor(0);
    // Top at 0.2 with its edge at x = 1. Half a second at 6 m/s covers 3 m, so the body ends well
    // past the edge and on the floor.
    Box("Ledge", {0, 0.1f, 0}, {2, 0.2f, 4});
    Character c = Alone({0, 0.2f, 0});
    StepFrames(5);
    c.controller->SetLateralVelocity(6, 0);
    StepSeconds(0.5f);
    EXPECT_GT(c.position().x, 2.0f);
    EXPECT_NEAR(c.position().y, 0.0f, 0.02f);
    EXPECT_TRUE(c.controller->grounded());
}

// ---- landing and jumping -------------------------------------------------------------------------

struct DropCase {
    const char* name;
    float height;  // metres above the floor
    // Selects which of the two landing events is expected; the other one must stay silent.
    bool big;
};

class ControllerLandingTest : public ControllerTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ControllerLandingTest, RaisesTheBigLandingAfterFallingFasterThanSixMetresPerSecond) {
    const DropCase& p = GetParam();
    Floor(0);
    Character c = Alone({0, p.height, 0});
    // Both recorders are attached before the first step, so no landing can be missed.
    EventRecorder small(c.controller->smallLandEvent());
    EventRecorder big(c.controller->bigLandEvent());
    StepSeconds(1.5f);
    // The speeds are sqrt(40 * 0.6) = 4.9 m/s for the hop and sqrt(40 * 3) = 11 m/s for the roof,
    // one on each side of the 6 m/s limit. The longer drop takes about 0.55 s, well inside the 1.5
    // s stepped.
    EXPECT_EQ(small.count(), p.big ? 0u : 1u);
    EXPECT_EQ(big.count(), p.big ? 1u : 0u);
}

// A fall of h at 20 m/s^2 lands at sqrt(40 h) m/s.
INSTANTIATE_TEST_SUITE_P(Drops, ControllerLandingTest,
                         ::testing::Values(DropCase{"Hop", 0.6f, false}, DropCase{"Roof", 3.0f, true}),
                         veyran::testing::CaseName());

TEST_F(ControllerTest, JumpRisesAtThePowerAndRaisesNoLandingInItsFirstQuarterSecond) {
    Floor(0);
    Character c = Alone({0, 0, 0});
    StepFrames(5);
    EventRecorder jumps(c.controller->jumpEvent());
    EventRecorder lands(c.controller->smallLandEvent());
    // One recorder listens to both landing events, so the count covers a landing of either size.
    lands.Attach(c.controller->bigLandEvent());
    c.controller->Jump(1);  // a tiny hop: back on the ground well within 0.25 s
    EXPECT_EQ(jumps.count(), 1u);
    EXPECT_FALSE(c.controller->grounded());
    // Read before any step, so gravity has not yet taken anything from the jump power.
    EXPECT_EQ(c.controller->fallSpeed(), 1.0f);
    StepFrames(12);  // 0.24 s
    EXPECT_EQ(lands.count(), 0u);
    // Seventeen frames make 0.34 s. The hop itself lasts about 2 * 1 / 20 = 0.1 s, so the landing
    // is raised only once the quarter second has passed, and then once.
    StepFrames(5);
    EXPECT_EQ(lands.count(), 1u);
}

// The buffer: a jump pressed shortly before touching down is performed on touch-down.
class ControllerQueuedJumpTest : public ControllerTest, public ::testing::WithParamInterface<int> {};

// Runs the same drop twice: the first run measures the touch-down frame, and the second queues the
// jump a known number of frames before it. This relies on both runs stepping alike.
TEST_P(ControllerQueuedJumpTest, AQueuedJumpIsPerformedOnTouchDownWithinAQuarterSecond) {
    const int framesEarly = GetParam();
    // First drop: find the touch-down frame.
    Floor(0);
    Character c = Alone({0, 3, 0});
    EventRecorder lands(c.controller->smallLandEvent());
    lands.Attach(c.controller->bigLandEvent());
    const int touchDown = StepUntil([&] { return !lands.empty(); });
    // Also fails on StepUntil's -1, and keeps the step count of the second run positive. A 3 m
    // drop takes about 0.55 s, some 27 frames, against at most 15 early.
    ASSERT_GT(touchDown, framesEarly);

    // The same drop in a fresh world, with the jump queued `framesEarly` frames before touch-down.
    runtime.reset();
    // The old runtime is destroyed first, so the two never exist together. Assigning the new one
    // directly would build it while the old one was still alive.
    runtime = std::make_unique<engine::Runtime>();
    Floor(0);
    // The handles in `c` pointed into the old world, so the character is built again before
    // anything uses them.
    c = Alone({0, 3, 0});
    EventRecorder jumps(c.controller->jumpEvent());
    StepFrames(touchDown - framesEarly);
    c.controller->QueueJump(7);
    StepFrames(framesEarly);
    // Ten frames are 0.2 s, inside the buffer, so the jump happens; fifteen are 0.3 s, so the
    // queued jump must have lapsed by touch-down.
    const bool shouldJump = framesEarly * RuntimeTest::kFrame < 0.25f;
    EXPECT_EQ(jumps.count(), shouldJump ? 1u : 0u);
    if (shouldJump) {
        EXPECT_GT(c.controller->fallSpeed(), 0.0f);
    }
}

// The parameter is in frames of 20 ms, so the cases are named 200ms and 300ms.
INSTANTIATE_TEST_SUITE_P(Early, ControllerQueuedJumpTest, ::testing::Values(10, 15),
                         [](const auto& info) { return std::to_string(info.param * 20) + "ms"; });

TEST_F(ControllerTest, ALowCeilingStopsTheRiseOnceUntilTheBodyIsGroundedAgain) {
    Floor(0);
    Box("Ceiling", {0, 2.3f, 0}, {4, 0.2f, 4});  // underside at 2.2, 0.4 above the head
    Character c = Alone({0, 0, 0});
    StepFrames(5);
    EventRecorder bumps(c.controller->headBumpEvent());
    // Unhindered, 8 m/s would rise 8 * 8 / (2 * 20) = 1.6 m, far more than the 0.4 m of headroom,
    // so the head is sure to meet the ceiling.
    c.controller->Jump(8);
    const int frames = StepUntil([&] { return !bumps.empty(); }, 30);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(c.controller->headBumped());
    // The bump does not merely stop the rise: it leaves the body already moving down at about 3
    // m/s.
    EXPECT_LT(c.controller->fallSpeed(), -2.9f);
    // A few more frames near the ceiling must not raise the event again.
    StepFrames(3);
    EXPECT_EQ(bumps.count(), 1u);
    StepUntil([&] { return c.controller->grounded(); });
    EXPECT_FALSE(c.controller->headBumped());
    // A second jump after landing shows that being grounded clears the flag and lets the next bump
    // be reported.
    c.controller->Jump(8);
    StepFrames(10);
    EXPECT_EQ(bumps.count(), 2u);
}

TEST_F(ControllerTest, WithGravityAtZeroTheFallSpeedSetStaysUnchanged) {
    Character c = Alone({0, 5, 0});
    c.controller->SetGravity(0);
    c.controller->SetFallSpeed(2);
    StepFrames(10);
    EXPECT_EQ(c.controller->fallSpeed(), 2.0f);
    // A steady 2 m/s for 0.2 s lifts the body 0.4 m, to 5.4.
    EXPECT_NEAR(c.position().y, 5.0f + 10 * RuntimeTest::kFrame * 2, 0.01f);
}

// ---- edges ---------------------------------------------------------------------------------------

TEST_F(ControllerTest, SlipsOffAnEdgeItWouldOtherwiseHangOnAndFalls) {
    Box("Pillar", {0, -0.5f, 0}, {2, 1, 2});  // top at 0, edge at x = 1, nothing else below
    // The probe (0.75 r) misses the pillar; the capsule's rim still rests on its edge.
    Character c = Alone({1.0f + 0.92f * kRadius, 0, 0});
    // A small timeSinceSlip means the slip has only just happened, so the loop stops on that frame
    // and the next step shows the push.
    const int frames = StepUntil([&] { return c.controller->timeSinceSlip() < 0.1f; }, 20);
    ASSERT_GT(frames, 0);
    StepFrames(1);
    // Past 1 + radius the whole capsule is clear of the pillar, so its rim has nothing left to
    // rest on.
    EXPECT_GT(c.position().x, 1.0f + kRadius);  // pushed off the edge
    StepSeconds(1);
    EXPECT_LT(c.position().y, -1.0f);  // and falls
}

// ---- moving platforms ----------------------------------------------------------------------------

// Moves its object by a fixed displacement and yaw at each fixed step while set. Added before the
// platform, so the platform measures the move of the same step.
class PlatformDriver : public engine::Component {
public:
    // Metres per fixed step, so 0.04 means 2 m/s.
    Vector3 displacement{0, 0, 0};
    float yawStep = 0;  // degrees per fixed step
    int steps = -1;     // how many more steps to move; -1: for ever

private:
    void FixedUpdate() override {
        // Zero means the moves are used up. A negative count is never decremented, so it never
        // reaches zero and the driver runs on.
        if (steps == 0) return;
        if (steps > 0) --steps;
        transform().SetPosition(transform().position() + displacement);
        // The yaw multiplies from the left, so it turns about the world's vertical axis whatever
        // the present rotation. The position is left as set above.
        transform().SetRotation(engine::math::YawRotation(yawStep) * transform().rotation());
    }
};

class ControllerPlatformTest : public ControllerTest {
protected:
    // `centre` is the middle of the top face. Box takes the middle of the slab, so half of the 0.5
    // m thickness is subtracted.
    PlatformDriver* Platform(const Vector3& centre) {
        engine::BoxCollider* box = Box("Platform", centre - Vector3(0, 0.25f, 0), {4, 0.5f, 4});
        // The driver moves the object whose origin is the platform's top centre.
        engine::GameObject* object = &box->gameObject();
        auto* driver = object->AddComponent<PlatformDriver>();
        object->AddComponent<MovingPlatform>();
        return driver;
    }
};

TEST_F(ControllerPlatformTest, CarriesTheBodyAlongATranslatingPlatform) {
    PlatformDriver* driver = Platform({0, 0, 0});
    Character c = Alone({0.5f, 0, 0});
    StepFrames(10);
    driver->displacement = {0.04f, 0, 0};  // 2 m/s
    StepFrames(50);
    EXPECT_EQ(c.controller->currentMovingPlatform(), driver->GetComponent<MovingPlatform>());
    EXPECT_NEAR(c.controller->movingPlatformVelocity().x, 2.0f, 1e-3f);
    // Measured relative to the platform, which has moved about 2 m in one second: the body must
    // keep its starting offset of 0.5.
    EXPECT_NEAR(c.position().x - driver->transform().position().x, 0.5f, 0.05f);
    EXPECT_TRUE(c.controller->grounded());
}

TEST_F(ControllerPlatformTest, AQuarterTurnOfThePlatformCarriesTheBodyAQuarterTurnOnPlusTheDisplacement) {
    PlatformDriver* driver = Platform({0, 0, 0});
    Character c = Alone({0.1f, 0, 1});  // 1 m from where the platform's position will be
    StepFrames(10);
    driver->displacement = {0.1f, 0, 0};
    driver->yawStep = 90;
    // One move only, so the single frame below holds the whole turn and later frames add nothing.
    driver->steps = 1;
    StepFrames(1);
    // Yaw +90 takes +z to +x: the offset (0, 0, 1) becomes (1, 0, 0); then the platform's 0.1 m.
    const Vector3 expected =
        (Vector3(1, 0, 0) - Vector3(0, 0, 1) + Vector3(0.1f, 0, 0)) / RuntimeTest::kFrame;
    // The sum is (1.1, 0, -1) m in one frame of 0.02 s, so the expected velocity is (55, 0, -50)
    // m/s.
    EXPECT_NEAR(c.controller->movingPlatformVelocity().x, expected.x, 1e-2f);
    EXPECT_NEAR(c.controller->movingPlatformVelocity().z, expected.z, 1e-2f);
    // From (0.1, 1) in x and z, the carry of (1.1, -1) ends at (1.2, 0).
    EXPECT_NEAR(c.position().x, 1.2f, 0.05f);
    EXPECT_NEAR(c.position().z, 0.0f, 0.05f);
}

// ---- colliders and bad input ---------------------------------------------------------------------

TEST_F(ControllerTest, DisableCollidersMakesTheBodyKinematicAndEnableTurnsThemBackOn) {
    Floor(0);
    Character c = Alone({0, 0, 0});
    StepFrames(1);
    // The two changes belong together: a dynamic body without its capsule would drop through the
    // floor.
    c.controller->DisableColliders();
    EXPECT_TRUE(c.body->isKinematic());
    EXPECT_FALSE(c.capsule->enabled());
    c.controller->EnableColliders();
    EXPECT_FALSE(c.body->isKinematic());
    EXPECT_TRUE(c.capsule->enabled());
}

TEST_F(ControllerTest, ANonFiniteVelocityIsRefusedWithOneErrorAndTheBodyStaysSomewhere) {
    Floor(0);
    Character c = Alone({0, 0, 0});
    StepFrames(3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bad values are written every frame, as a mover would, yet each kind may log only one
    // error.
    for (int frame = 0; frame < 5; ++frame) {
        c.controller->SetLateralVelocity(nan, 1);
        c.controller->SetFallSpeed(nan);
        StepFrames(1);
    }
    EXPECT_TRUE(std::isfinite(c.position().x) && std::isfinite(c.position().y));
    EXPECT_EQ(log.Count(LogLevel::Error, "lateral velocity"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "fall speed"), 1);
    // Finite input must work again at once: 3 m/s for 0.2 s is 0.6 m, over the 0.5 asked for.
    c.controller->SetLateralVelocity(3, 0);
    StepFrames(10);
    EXPECT_GT(c.position().x, 0.5f);  // moving again: not stuck
}

TEST_F(ControllerTest, WithoutABodyItLogsOneErrorAndLeavesTheObjectAlone) {
    engine::GameObject* object = engine::GameObject::Create("Ghost");
    object->transform().SetPosition({0, 3, 0});
    object->AddComponent<CustomCharacterController>();
    StepFrames(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "CustomCharacterController on \"Ghost\" has no rigid body"), 1);
    // Exact, because the controller must not move the transform itself when it has no body to
    // move.
    EXPECT_EQ(object->transform().position().y, 3.0f);
}

}  // namespace
}  // namespace movement_test
