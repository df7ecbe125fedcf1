/*
 * Drives the stick control of the older mover and checks the velocity and yaw it requests. The
 * fixture builds a character with input, form switch, super speed and control, and points the
 * control at a heading object that stands in for the camera. Tests then set raw stick and button
 * state, step frames, and read the control's own requests or the mover's result. Other cases cover
 * hard landings, jumps, dodges, teleports, the hand-over of velocity between two controls and the
 * super-speed variant.
 */
#include "player/movement/actor_player_movement_control_old.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/attacks/actor_dodge.h"
#include "content/heroes/hero_builder.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/position_data.h"
#include "legacy_mover_world.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_player_movement_control_old_zipwing.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace movement_test {
namespace {

using engine::Vector2;
using SpeedType = Actor_MovementOld::MovementSpeedType;
using veyran::testing::PrintTo;

// Far enough apart that the settled speed alone tells the classes apart: a walk settles at 1.5 * 2
// = 3 m/s, a run at 5 and a sprint at 8.
constexpr float kWalk = 2;
constexpr float kRun = 5;
constexpr float kSprint = 8;

// A character on the older mover with input, the form switch and the stick control (or its
// speed-form variant), on a floor, read against a heading object the test turns.
class LegacyControlTest : public LegacyMoverWorld {
protected:
    // Control may be a type derived from the plain control; it is stored and configured through
    // the base. A height well above the floor leaves the character still falling when this
    // returns.
    template <class Control = Actor_PlayerMovementControlOld>
    void Build(bool landStun = false, float height = 0.1f) {
        Floor();
        c = MakeLegacy({0, height, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(o, false);
            character = sets.character;
            transformation = o.AddComponent<Actor_Transformation>();
            superSpeed = o.AddComponent<Actor_SuperSpeed>();
            control = o.AddComponent<Control>();
            // Speeds, teleport event and heading are set before the control is listed as a
            // behaviour, so it never runs without them.
            Configure(*control, landStun);
            // The control is listed ahead of the optional dodge added below.
            list.insert(list.end(), {sets.input, transformation, superSpeed, control});
            if (withDodge) {
                dodge = o.AddComponent<Actor_Dodge>();
                list.push_back(dodge);
            }
        });
        StepFrames(5);
    }

    void Configure(Actor_PlayerMovementControlOld& next, bool landStun) {
        next._walkSpeed = kWalk;
        next._runSpeed = kRun;
        next._sprintSpeed = kSprint;
        next._jumpPower = 8;
        next._acceleration = 10;
        next._deceleration = 12;
        next._landStun = landStun;
        next._teleportEvent = teleport;
        // Created once and then reused, so a second control configured in the same test reads the
        // stick against the same heading.
        heading = heading ? heading : engine::GameObject::Create("Camera Heading");
        next.AssignCameraYawRotator(&heading->transform());
    }

    void Stick(const Vector2& axis) { character->moveAxis.SetAxisRaw(axis); }
    // Reads whichever control the member points at, so a test that swaps controls must reassign it
    // first.
    Vector3 Velocity() const { return control->userInputMovement()->movement(); }

    bool withDodge = false;  // set before Build
    LegacyCharacter c;
    InputSystem_Character* character = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Transformation* transformation = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_PlayerMovementControlOld* control = nullptr;
    engine::GameObject* heading = nullptr;
    Corvo::Common::GameEvents::GameEventData* teleport =
        engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("Teleport Player");
};

// ---- speeds --------------------------------------------------------------------------------------

struct SpeedCase {
    std::string name;
    float stick;  // pushed along +y
    bool walkButton;
    float speed;  // m/s it settles at
    SpeedType type;
};

class LegacySpeedTest : public LegacyControlTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(LegacySpeedTest, StickLengthPicksTheSpeedAndItsClass) {
    Build();
    Stick({0, GetParam().stick});
    character->walk.UpdateButton(GetParam().walkButton);
    // The stick eases towards its speed, so the check waits for the settled value instead of
    // reading the first frame.
    StepSeconds(1.5f);  // settled, and still on the floor
    const Vector3 v = Velocity();
    EXPECT_NEAR(glm::length(v), GetParam().speed, 0.02);
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_EQ(c.mover->movementSpeedType, GetParam().type);
    // An idle stick has no direction to check, so these two apply only when the character moves.
    if (GetParam().speed > 0) {
        EXPECT_GT(v.z, 0);
        EXPECT_NEAR(c.mover->currentYawAngle(), 0, 1e-3);
    }
}

// The 0.6 push appears twice: it runs at 5 m/s alone and is held to 3 m/s by the walk button. The
// sprint is tried at 0.8 and at 1, which must give the same speed.
INSTANTIATE_TEST_SUITE_P(
    Sticks, LegacySpeedTest,
    ::testing::Values(SpeedCase{"InsideTheDeadZone", 0.1f, false, 0, SpeedType::Idle},
                      SpeedCase{"LightPushWalks", 0.3f, false, 1.5f * kWalk, SpeedType::Walk},
                      SpeedCase{"HalfPushRuns", 0.6f, false, kRun, SpeedType::Run},
                      SpeedCase{"WalkButtonHoldsAHalfPushToWalking", 0.6f, true, 1.5f * kWalk,
                                SpeedType::Walk},
                      SpeedCase{"FullPushSprints", 0.8f, false, kSprint, SpeedType::Sprint},
                      SpeedCase{"FullyPushedSprints", 1, false, kSprint, SpeedType::Sprint}),
    veyran::testing::CaseName());

TEST_F(LegacyControlTest, TheStickIsReadAgainstTheCameraHeadingAndMovesTheBody) {
    Build();
    // With the heading turned by 90 degrees, pushing the stick forward means +x in the world
    // instead of +z.
    heading->transform().SetRotation(engine::math::YawRotation(90));
    Stick({0, 1});
    // The first second covers the acceleration, so the next one is measured at full speed: 8 m
    // along x.
    StepSeconds(1);
    const Vector3 before = c.feet();
    StepSeconds(1);
    EXPECT_NEAR(c.feet().x - before.x, kSprint, 0.1);
    EXPECT_NEAR(c.feet().z - before.z, 0, 0.05);
    EXPECT_NEAR(control->userInputRotation()->rotation(), 90, 1e-3);
    EXPECT_NEAR(c.mover->currentYawAngle(), 90, 0.5);

    Stick({0, 0});  // released: it eases to a stop and keeps facing where it went
    StepSeconds(2);
    EXPECT_NEAR(glm::length(Velocity()), 0, 1e-3);
    EXPECT_EQ(c.mover->movementSpeedType, SpeedType::Idle);
    // A centred stick has no direction of its own, so the last yaw must be kept and not fall back
    // to 0.
    EXPECT_NEAR(control->userInputRotation()->rotation(), 90, 1e-3);
}

TEST_F(LegacyControlTest, TheOpenSelectionWheelStopsTheStickAtOnce) {
    Build();
    Stick({0, 1});
    StepSeconds(2);
    veyran::testing::SetSelectionWheelOpen(*transformation, true);
    StepFrames(1);
    // Exactly zero after one frame, unlike a released stick, which eases down.
    EXPECT_EQ(Velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(c.mover->movementSpeedType, SpeedType::Idle);
    veyran::testing::SetSelectionWheelOpen(*transformation, false);
    // The stick was never let go, so closing the wheel is enough to bring the sprint back.
    StepSeconds(2);
    EXPECT_NEAR(glm::length(Velocity()), kSprint, 0.05);
}

class LegacyLandStunTest : public LegacyControlTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LegacyLandStunTest, AHardLandingStopsTheStickForATenthThenEasesBackByFourTenths) {
    const bool stun = GetParam();
    Build(stun, 8);  // a drop long and fast enough to count as a hard landing
    // Pushed during the fall, so the character already has stick velocity when it lands and the
    // stun has something to stop.
    Stick({0, 1});
    ASSERT_GT(StepUntil([&] { return c.mover->grounded(); }), 0);
    // Keeps the timing honest: landing less than 0.05 s ago plus two frames of 0.02 s is under
    // 0.09 s, still inside the 0.1 s stop.
    ASSERT_LT(c.mover->timeSinceLand(), 0.05f);
    StepFrames(2);
    if (stun)
        EXPECT_EQ(glm::length(Velocity()), 0);
    else
        EXPECT_GT(glm::length(Velocity()), 1);
    // The stop and the easing end 0.1 + 0.4 = 0.5 s after landing. At least 0.54 s have passed by
    // now, so full speed is due.
    StepSeconds(0.5f);
    EXPECT_NEAR(glm::length(Velocity()), kSprint, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Stun, LegacyLandStunTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Stunned") : std::string("Unstunned");
                         });

// ---- jumps, yaw alignment and hand-over ----------------------------------------------------------

TEST_F(LegacyControlTest, TheJumpButtonJumpsThroughTheMover) {
    Build();
    character->jump.UpdateButton(true);
    StepFrames(1);
    character->jump.UpdateButton(false);
    // The jump power is 8; the margin leaves room for gravity acting within the same frame.
    EXPECT_GT(c.mover->fallSpeed(), 7);
    EXPECT_FLOAT_EQ(c.mover->timeSinceJump(), 0);
}

TEST_F(LegacyControlTest, TheDodgeButtonAsksTheDodgeThroughItsGateOncePerPress) {
    // Build() reads this flag while it adds the components, so setting it later would leave the
    // dodge pointer null.
    withDodge = true;
    Build();
    veyran::testing::EventRecorder<> dodges(dodge->dodgeEvent());

    // The control's own update starts the dash, before the dodge has seen the press itself.
    character->dodge.UpdateButton(true);
    // Called directly, without a frame, so the dodge's own update cannot be what starts the dash.
    control->UpdateBehaviour();
    EXPECT_EQ(dodges.count(), 1u);
    EXPECT_TRUE(dodge->dodging());
    EXPECT_FLOAT_EQ(dodge->timeSinceDodge(), 0);

    // In a whole frame both ask; the dodge's delay turns the second ask away.
    StepFrames(1);
    character->dodge.UpdateButton(false);
    // Long enough for the dodge's delay to run out, so the next press is refused or accepted on
    // its own merits.
    StepSeconds(1);
    character->dodge.UpdateButton(true);
    StepFrames(1);
    character->dodge.UpdateButton(false);
    // One dash from the direct update and one from the second press, even though two behaviours
    // asked for the latter.
    EXPECT_EQ(dodges.count(), 2u);

    // The gate still decides: with the form wheel open the press is refused.
    StepSeconds(1);
    veyran::testing::SetSelectionWheelOpen(*transformation, true);
    character->dodge.UpdateButton(true);
    control->UpdateBehaviour();
    EXPECT_EQ(dodges.count(), 2u);
}

TEST_F(LegacyControlTest, ATeleportOrAnAlignmentTurnsTheStickYaw) {
    Build();
    PositionData target("Target", {5, 0, 5}, 135);
    Corvo::Common::GameEvents::GameEventInfo payload;
    payload.PutObject("Position", &target);
    // The yaw is checked right after the call with no frame between, so the control must react
    // while the event is being raised.
    Corvo::Common::GameEvents::GameEventManager::Invoke(teleport, payload);
    EXPECT_FLOAT_EQ(control->userInputRotation()->rotation(), 135);
    c.mover->AlignInputYaw(-45);
    // The angle is stored as given, not wrapped to 315.
    EXPECT_FLOAT_EQ(control->userInputRotation()->rotation(), -45);
}

TEST_F(LegacyControlTest, AFormChangeCarriesTheStickVelocityIntoTheNextControl) {
    Build();
    Stick({0, 1});
    StepSeconds(2);
    const Vector3 running = Velocity();
    ASSERT_GT(running.z, kSprint - 0.1f);

    // Removing the control takes its request out of the mover and leaves its last velocity in a
    // static, where the next control can find it.
    c.actor->RemoveBehaviour(control);
    EXPECT_EQ(c.mover->lateralMovementGroup().movementSources().size(), 0u);  // the old request is gone
    EXPECT_EQ(Actor_PlayerMovementControlOld::previousTransformVelocity(), running);

    auto* next = c.object->AddComponent<Actor_PlayerMovementControlOld>();
    // Configured before AddBehaviour(), because the control takes over the velocity as it is
    // added.
    Configure(*next, false);
    c.actor->AddBehaviour(next);
    control = next;
    EXPECT_EQ(Velocity(), running);  // taken over, and taken only once
    // Cleared once taken, so a control added later does not start with an old velocity.
    EXPECT_EQ(Actor_PlayerMovementControlOld::previousTransformVelocity(), Vector3(0, 0, 0));
    StepFrames(1);
    // Still at sprint speed after a frame: the new control carries on from the inherited velocity
    // and does not accelerate again from rest.
    EXPECT_NEAR(glm::length(Velocity()), kSprint, 0.05);

    c.mover->AlignInputYaw(30);  // the new control follows the mover's alignments, the old one not
    EXPECT_FLOAT_EQ(next->userInputRotation()->rotation(), 30);
}

// ---- the speed form ------------------------------------------------------------------------------

TEST_F(LegacyControlTest, SuperSpeedRunsAlongTheCameraWhateverTheStick) {
    Build<Actor_PlayerMovementControlOld_Zipwing>();
    auto* zipwing = static_cast<Actor_PlayerMovementControlOld_Zipwing*>(control);
    zipwing->SetSuperSpeedAmount(20);
    heading->transform().SetRotation(engine::math::YawRotation(-90));
    Stick({1, 0});  // the stick says +z here; super speed ignores it
    // Ability 1 held: past half a second the charge is ready, and super speed runs from that frame.
    character->alienAbility1.UpdateButton(true);
    StepFrames(1);
    character->alienAbility1.UpdateButton(true);  // held on, past its down edge
    // With the first frame this makes 23 frames, or 0.46 s, just short of the half second, so
    // super speed must not have started.
    StepFrames(22);
    ASSERT_EQ(superSpeed->superSpeedState(), Actor_SuperSpeed::SuperSpeedState::None);
    // Half a second falls on about the 25th frame. Up to three single steps absorb rounding in the
    // summed time, and stopping at the change lets the velocity be read on the very frame super
    // speed begins.
    for (int frame = 0; frame < 3 && superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::None;
         ++frame)
        StepFrames(1);
    ASSERT_EQ(superSpeed->superSpeedState(), Actor_SuperSpeed::SuperSpeedState::Tier1);
    // The heading is turned by -90 degrees, so forward is -x, and the full 20 m/s is there at once
    // without acceleration.
    EXPECT_NEAR(Velocity().x, -20, 1e-3);
    EXPECT_NEAR(Velocity().z, 0, 1e-3);
    EXPECT_NEAR(zipwing->userInputRotation()->rotation(), -90, 1e-3);

    character->alienAbility1.UpdateButton(false);  // let go: back to the plain stick
    StepSeconds(3);
    EXPECT_NEAR(Velocity().z, kSprint, 0.05);
    EXPECT_NEAR(zipwing->userInputRotation()->rotation(), 0, 1e-3);
}

}  // namespace
}  // namespace movement_test
