/*
 * Exercises the free-roam player camera on a simulated player: its request to the rig, orbit
 * distance, idle drift, pitch limits, recentring, pause, teleport and field of view. The fixture
 * builds the player and keeps raw pointers to its components, so a test writes input or motion,
 * steps the world and reads the camera back. The camera has two layers: frame updates move a
 * target rotation, and fixed steps ease the current angles and the chain of pivot, pitch rotator
 * and holder toward it. Pausing holds the second layer only, so several tests pause the camera to
 * read the target alone.
 */
#include "player/camera/actor_player_camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/damage_info.h"
#include "combat/enemies/actor_enemy.h"
#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/runtime/time.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/camera_rig_world.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "progression/application_config_data.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "ui/options/settings.h"

namespace {

using camera_test::ExpectNear;
using camera_test::ExpectSameRotation;
using engine::Vector2;
using engine::Vector3;
using ::testing::Contains;
using ::testing::Not;
using veyran::testing::PrintTo;

// The critically damped spring, written out independently of the engine's helper: one step of a
// value toward a target with a velocity state, never passing the target.
float SpringStep(float q, float g, float& v, float smoothTime, float dt) {
    // The first frame of the orbit as an example: q 0, g 5, v 0, smoothTime 1 and dt 0.02 give
    // omega 2, x 0.04, e about 0.961 and w -0.2, so r is 5 - 5.2 * 0.961, about 0.004. The lower
    // bound on smoothTime keeps the division finite at 0.
    const float omega = 2 / std::max(0.0001f, smoothTime);
    const float x = omega * dt;
    // Approximates exp(-x) by a polynomial. For any positive x the result lies between 0 and 1, so
    // a long step decays the offset and cannot amplify it.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float delta = q - g;
    const float w = (v + omega * delta) * dt;
    v = (v - omega * w) * e;
    float r = g + (delta + w) * e;
    // Both sides agree when the step reached or crossed the target: it began below and ended above
    // (true, true), or began above and ended at or below (false, false). The value then rests on
    // the target, and the velocity is cleared so that the next step does not carry it past.
    if ((g - q > 0) == (r > g)) {
        r = g;
        v = 0;
    }
    return r;
}

// The difference of two headings, in (-180, 180].
float AngleBetween(float a, float b) {
    // Headings are compared this way because equal directions can have different numbers: 359 and
    // 1 are 2 degrees apart here, while a plain subtraction would say 358.
    return engine::math::DeltaAngle(a, b);
}

// A player with the rig of the shared rig world plus the shipped hero's free-roam camera (its pivot
// 1.6 m up), body on a large floor, mover and input gate with both sets (no pollers: tests write
// the actions), the form wheel, a teleport and an attack runner. The camera runs before the
// attack runner, so a hit that lands reads as "just now" in the camera's next frame.
class PlayerCameraTest : public camera_test::CameraRigWorld {
protected:
    static constexpr float kPivotHeight = 1.6f;
    static constexpr Vector2 kSensitivity{100, 50};

    PlayerCameraTest() {
        // The assets and the platform are set before MakePlayer, so that they are in place when
        // the player's components initialise.
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        Wall({0, -0.5f, 0}, {800, 1, 800});
        p = MakePlayer("Jory", {0, 0, 0}, true,
                       [this](engine::GameObject& object) { return Extras(object); });
    }

    // The action sets clear themselves when they start, in the first frame: actions written before
    // it are lost.
    void StartInput() { StepFrames(1); }

    // Handed to MakePlayer as a callback, so the member pointers are filled by the time the
    // constructor ends. The object owns the components; a test that destroys the player must not
    // use these pointers afterwards.
    std::vector<ActorBehaviour*> Extras(engine::GameObject& object) {
        controller = veyran::content::AddHeroBody(object).controller;
        mover = veyran::content::AddHeroMover(object, *controller);
        const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
        character = sets.character;
        input = sets.input;
        transformation = object.AddComponent<Actor_Transformation>();
        teleport = object.AddComponent<Actor_Teleport>();

        const veyran::content::HeroFreeRoamCamera freeRoam = veyran::content::AddHeroFreeRoamCamera(object);
        camera = freeRoam.camera;
        yaw = freeRoam.pivot;
        pitch = freeRoam.pitch;
        holder = freeRoam.holder;
        // A known sensitivity makes the expected turns computable: at factor 1 a full sideways
        // stick gives 100 * 0.02 = 2 degrees of yaw per frame.
        camera->SetSensitivity(kSensitivity);
        attack = object.AddComponent<Actor_Attack>();
        return {mover, input, transformation, teleport, camera, attack};
    }

    // Holds the character facing `degrees` through a snapping yaw request above the camera's reach.
    void FaceCharacter(float degrees) {
        // The fixture owns the source and the group gets a raw pointer, so the source has to live
        // as long as the group may read it. The frame stepped at the end lets the mover apply the
        // turn before a test relies on it.
        facing =
            std::make_unique<RotationSource>(degrees, RotationPriorityLevel::Cutscene, "Test Facing", 0.0f);
        mover->yawRotationGroup().AddRotationSource(facing.get());
        StepFrames(1);
    }
    // A velocity request of the character's own (the drift reads the summed requests).
    void Move(const Vector3& velocity) {
        // Nothing removes this request during a test, so the speed lasts from the call to the
        // test's end. Ownership is as for the facing source.
        walk = std::make_unique<MovementSource>(velocity, nullptr, MovementPriorityLevel::UserInput,
                                                MovementSource::MotionType::Additive, "Test Walk");
        mover->movementGroup().AddMovementSource(walk.get());
    }
    void Press(Corvo::Common::Input::InputButton& button) {
        // The release is written after the frame, so the press is seen in this frame and the
        // release only in the next one that the test steps.
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
    }
    // The stick held for one frame, then released.
    void NudgeStick(const Vector2& stick) {
        character->joystickCameraAxis.SetAxisRaw(stick);
        StepFrames(1);
        character->joystickCameraAxis.SetAxisRaw({0, 0});
    }
    float TargetYaw() const { return camera->targetRotation().y; }
    float TargetPitch() const { return camera->targetRotation().x; }

    camera_test::PlayerRig p;
    CustomCharacterController* controller = nullptr;
    Actor_Movement* mover = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_Input* input = nullptr;
    Actor_Transformation* transformation = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_PlayerCamera* camera = nullptr;
    Actor_Attack* attack = nullptr;
    engine::GameObject* yaw = nullptr;
    engine::GameObject* pitch = nullptr;
    engine::GameObject* holder = nullptr;
    std::unique_ptr<RotationSource> facing;
    std::unique_ptr<MovementSource> walk;
};

// ---- initialisation and endings ------------------------------------------------------------------

TEST_F(PlayerCameraTest, InitialisationDetachesThePivotAndAddsThePermanentFreeRoamRequest) {
    // Without a parent the pivot no longer turns or moves with the character by itself; the camera
    // has to carry it along, which the pause and teleport tests depend on.
    EXPECT_EQ(yaw->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(camera->heightOffset(), kPivotHeight);
    // The idle time starts far above the 3 s at which the drift is full, so a fresh camera drifts
    // at once.
    EXPECT_FLOAT_EQ(camera->timeSinceMoveCamera(), 100);
    CameraSource* request = camera->cameraSource();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->tag, "FreeRoam");
    EXPECT_EQ(request->priorityLevel(), CameraPriorityLevel::FreeRoam);
    EXPECT_FLOAT_EQ(request->fov, 60);
    EXPECT_FLOAT_EQ(request->weight, 1);
    EXPECT_TRUE(request->raycastBlocking);
    EXPECT_THAT(p.rig->cameraSources(), Contains(request));
}

TEST_F(PlayerCameraTest, RemovingTheCameraTakesItsRequestOutOfTheRigAndDestroysItsChain) {
    // A weak pointer lets the test watch the request without keeping it alive. Either outcome
    // below is accepted, because another holder of the shared pointer may still exist after the
    // request is marked destroyed.
    std::weak_ptr<CameraSource> request = camera->cameraSource()->shared_from_this();
    // A second request shows that the removal takes out the camera's own one and leaves the others
    // in the rig.
    auto zone = CameraSource::Create(CameraPriorityLevel::CameraZone, {}, engine::math::Identity(), 60, 1,
                                     false, "Zone");
    p.rig->AddCameraSource(zone);
    const engine::Ref<engine::GameObject> chain(yaw);

    p.actor->RemoveBehaviour(camera);
    EXPECT_TRUE(request.expired() || request.lock()->destroyed());
    EXPECT_THAT(p.rig->cameraSources(), testing::ElementsAre(zone.get()))
        << "no stale free-roam pose is left";
    // The request has to be gone at once, but the chain objects are given one more frame to
    // disappear.
    StepFrames(1);
    EXPECT_FALSE(chain) << "the pivot, pitch rotator and holder go with it";

    // Terminating again (the actor's own end) finds nothing left to end.
    camera->TerminateBehaviour();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Here the whole object is destroyed, with no RemoveBehaviour call first, so the request has to be
// ended by the player's own destruction.
TEST_F(PlayerCameraTest, DestroyingThePlayerLeavesNoRequestBehind) {
    std::weak_ptr<CameraSource> request = camera->cameraSource()->shared_from_this();
    engine::Destroy(p.object);
    StepFrames(1);
    EXPECT_TRUE(request.expired() || request.lock()->destroyed());
}

TEST_F(PlayerCameraTest, DestroyingTheCameraAloneLeavesNoRequestOrChainBehind) {
    const engine::Ref<engine::GameObject> chain(yaw);
    // Only the component goes while the actor lives on, so the cleanup cannot depend on the actor
    // ending.
    engine::Destroy(camera);
    StepFrames(2);
    ASSERT_EQ(p.rig->cameraSources().size(), 0u);
    EXPECT_FALSE(chain);
}

// ---- distance ------------------------------------------------------------------------------------

TEST_F(PlayerCameraTest, TheOrbitGrowsFromZeroToFiveOnRealTimeEvenWhileGameTimeIsFrozen) {
    // With a time scale of 0, any use of scaled time would leave the distance at 0. The reference
    // spring is stepped beside the camera and compared in each frame, so the curve is checked and
    // not just its end.
    engine::Time::SetTimeScale(0);
    float expected = 0, velocity = 0;
    for (int frame = 0; frame < 100; ++frame) {
        StepFrames(1);
        expected = SpringStep(expected, 5, velocity, 1, kFrame);
        ASSERT_NEAR(camera->currentDistance(), expected, 1e-4f) << "frame " << frame;
    }
    // After 100 frames, 2 s, the spring has covered 1 - (1 + 4) * exp(-4), about 0.908 of the way,
    // so the distance is about 4.54.
    EXPECT_GT(camera->currentDistance(), 4.5f);
    ExpectNear(holder->transform().localPosition(), {0, 0, -camera->currentDistance()});
}

TEST_F(PlayerCameraTest, AnEnemyAfterThePlayerPullsTheCameraBackAndItsLeavingBringsItIn) {
    // Eight seconds leave roughly 5 * 17 * exp(-16), about 0.00001 m, of the way. Five seconds
    // would leave about 0.0025 m, more than the tolerance below.
    StepSeconds(8);
    EXPECT_NEAR(camera->currentDistance(), 5, 1e-3f);
    engine::GameObject* enemyObject = engine::GameObject::Create("Enemy");
    enemyObject->transform().SetPosition(
        {0, 0, 500});  // beyond the aggro distance: it never picks him itself
    Actor_Enemy* enemy = nullptr;
    {
        // The behaviour list is set before the block closes the batch, so the enemy is completely
        // composed by then.
        engine::CreationBatch batch(world());
        Actor* enemyActor = enemyObject->AddComponent<Actor>();
        enemy = enemyObject->AddComponent<Actor_Enemy>();
        enemyActor->SetActorBehaviours({enemy});
    }
    enemy->GainAggro(p.actor);
    StepSeconds(8);
    EXPECT_NEAR(camera->currentDistance(), 7.25f, 1e-3f);
    enemy->LoseAggro();
    StepSeconds(8);
    EXPECT_NEAR(camera->currentDistance(), 5, 1e-3f);
}

// ---- drift ---------------------------------------------------------------------------------------

struct DriftCase {
    const char* name;
    float sidewaysSpeed;  // m/s
    // The three cases share one rule, 15 degrees per second for each m/s: 2 gives 30, -4 gives
    // -60, and 20 is capped at 10 and gives 150.
    float yawPerSecond;   // degrees of drift at full strength
};

class PlayerCameraDriftTest : public PlayerCameraTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(PlayerCameraDriftTest, DriftStartsAfterTwoSecondsOfIdlenessAndIsFullAtThree) {
    // The fixed step is held so the pivot keeps its heading: the sideways speed stays sideways.
    camera->Pause();
    StepSeconds(0.6f);  // past the grace after initialisation
    // A vertical nudge resets the idle time without turning the yaw that is measured below.
    NudgeStick({0, 0.5f});
    ASSERT_FLOAT_EQ(camera->timeSinceMoveCamera(), 0);
    Move({GetParam().sidewaysSpeed, 0, 0});

    const float start = TargetYaw();
    StepSeconds(1.98f);  // 2 s of idleness after the nudge's own frame
    EXPECT_FLOAT_EQ(TargetYaw(), start) << "no drift before 2 s";
    StepSeconds(1.02f);  // through the fade-in to 3 s
    const float rampEnd = TargetYaw();
    EXPECT_GT(std::abs(rampEnd - start), 0);
    // From 3 s on the strength is constant, so this second adds the full rate: about 30 degrees
    // for the walking case. The fade-in is left out by measuring from rampEnd.
    StepSeconds(1);
    EXPECT_NEAR(TargetYaw() - rampEnd, GetParam().yawPerSecond, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayerCameraDriftTest,
                         ::testing::Values(DriftCase{"Walking", 2, 30}, DriftCase{"BackwardsLeft", -4, -60},
                                           DriftCase{"FastIsCountedAtTen", 20, 150}),
                         veyran::testing::CaseName());

TEST_F(PlayerCameraTest, MovingTheCameraStickStopsTheDrift) {
    camera->Pause();
    StepSeconds(0.6f);
    Move({2, 0, 0});
    StepSeconds(1);
    EXPECT_GT(TargetYaw(), 0) << "the drift is on from the start";
    // Read after the nudge, the reference already includes the nudge's own turn. The 1.9 s that
    // follow stay below the 2 s of idleness, so the yaw has to stand still although the character
    // keeps moving sideways.
    NudgeStick({0.2f, 0});
    const float afterNudge = TargetYaw();
    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(TargetYaw(), afterNudge);
}

// ---- player rotation -----------------------------------------------------------------------------

struct PitchCase {
    const char* name;
    float stickY;       // held for 5 s; 0 means recentre instead
    float targetPitch;  // degrees
    float orbitPitch;   // the pitch rotator's settled angle
    float cameraPitch;  // the holder's settled angle
};

class PlayerCameraPitchTest : public PlayerCameraTest, public ::testing::WithParamInterface<PitchCase> {};

// Looking up, the orbit takes 0.15 of the target and the holder 0.5: -85 gives -12.75 and -42.5,
// together -55.25 and not the full -85. Looking down, the orbit takes the whole angle and the
// holder stays level.
TEST_P(PlayerCameraPitchTest, PitchIsClampedAndSplitBetweenOrbitAndCamera) {
    const PitchCase& c = GetParam();
    // The first frame has to pass before the stick or button is written, or the starting action
    // sets would clear it.
    StartInput();
    if (c.stickY == 0) {
        Press(character->recenterCamera);
    } else {
        character->joystickCameraAxis.SetAxisRaw({0, c.stickY});
        StepSeconds(5);
        character->joystickCameraAxis.SetAxisRaw({0, 0});
    }
    StepSeconds(6);  // the orbit distance settles too
    EXPECT_FLOAT_EQ(TargetPitch(), c.targetPitch);
    EXPECT_NEAR(camera->currentYawRotatorPitch(), c.orbitPitch, 1e-3f);
    EXPECT_NEAR(camera->currentCameraHolderPitch(), c.cameraPitch, 1e-3f);
    ExpectSameRotation(pitch->transform().localRotation(), engine::math::Euler(c.orbitPitch, 0, 0), 1e-5f);
    ExpectSameRotation(holder->transform().localRotation(), engine::math::Euler(c.cameraPitch, 0, 0), 1e-5f);
    // The request carries the holder's pose of the last fixed step (the orbit has settled).
    ExpectNear(camera->cameraSource()->position, holder->transform().position(), 1e-3f);
    ExpectSameRotation(camera->cameraSource()->rotation, holder->transform().rotation());
}

INSTANTIATE_TEST_SUITE_P(Pitches, PlayerCameraPitchTest,
                         ::testing::Values(PitchCase{"LookingUpStopsAtMinus85", 1, -85, -12.75f, -42.5f},
                                           PitchCase{"LookingDownStopsAt85", -1, 85, 85, 0},
                                           PitchCase{"RecentredAt11", 0, 11, 11, 0}),
                         veyran::testing::CaseName());

TEST_F(PlayerCameraTest, StickTurnsByFrameTimeAndTheMouseByItsMovementBothScaledBySensitivity) {
    StartInput();
    camera->Pause();
    Settings::SetCameraSensitivity(4);
    NudgeStick({1, 0});
    // The stick is a rate, so frame time enters: 1 * 100 * 0.02 = 2 degrees.
    EXPECT_NEAR(TargetYaw(), kSensitivity.x * kFrame, 1e-4f) << "full sensitivity: factor 1";

    Settings::SetCameraSensitivity(0);
    const float before = TargetYaw();
    character->mouseCameraAxis = {3, 0};
    StepFrames(1);
    character->mouseCameraAxis = {0, 0};
    // The mouse is a movement and is not multiplied by frame time: 0.2 * 3 * 100 = 60 degrees in
    // this single frame.
    EXPECT_NEAR(TargetYaw() - before, 0.2f * 3 * kSensitivity.x, 1e-3f) << "lowest sensitivity: factor 0.2";
}

TEST_F(PlayerCameraTest, RecentreFacesTheCharacterAndKeepsTheDriftOnForHalfASecond) {
    // The frame stepped inside this call also starts the action sets, so the later press is not
    // lost.
    FaceCharacter(90);
    StepSeconds(1);
    Press(character->recenterCamera);
    EXPECT_NEAR(AngleBetween(TargetYaw(), 90), 0, 1e-3f);
    EXPECT_FLOAT_EQ(TargetPitch(), 11);
    EXPECT_FLOAT_EQ(camera->timeSinceMoveCamera(), 100);

    // For half a second after a recentre, stick motion leaves the idle time high, so the drift
    // keeps running. The second nudge falls after that window and resets the time to 0.
    NudgeStick({0.5f, 0});
    EXPECT_GT(camera->timeSinceMoveCamera(), 2) << "stick motion right after a recentre does not count";
    StepSeconds(0.5f);
    NudgeStick({0.5f, 0});
    EXPECT_FLOAT_EQ(camera->timeSinceMoveCamera(), 0);
}

TEST_F(PlayerCameraTest, TheOpenSelectionWheelTakesStickAndMouseButNotTheDrift) {
    StartInput();
    camera->Pause();
    veyran::testing::SetSelectionWheelOpen(*transformation, true);
    const float before = TargetYaw();
    // Stick and mouse are both held for ten frames while the wheel is open. Neither may change the
    // target, and neither may reset the idle time, or the drift expected below could not start
    // within one second.
    character->joystickCameraAxis.SetAxisRaw({0, 1});
    character->mouseCameraAxis = {5, 5};
    StepFrames(10);
    EXPECT_FLOAT_EQ(TargetYaw(), before);
    EXPECT_FLOAT_EQ(TargetPitch(), 0);

    character->joystickCameraAxis.SetAxisRaw({0, 0});
    character->mouseCameraAxis = {0, 0};
    Move({2, 0, 0});
    StepSeconds(1);
    // At 2 m/s the drift adds 30 degrees in one second. The tolerance of 0.7 leaves room for one
    // frame of drift, 0.6 degrees.
    EXPECT_NEAR(TargetYaw() - before, 30, 0.7f) << "idle since initialisation: the drift is at full strength";
}

// ---- other requests ------------------------------------------------------------------------------

TEST_F(PlayerCameraTest, WhileOutrankedTheTargetFollowsTheRigAndFreeRoamResumesWithoutAJump) {
    // While a higher request holds the rig, the target is kept on the rig's heading. If it stayed
    // at 0, the camera would swing back by 120 degrees once the zone ended.
    StepSeconds(1);
    auto zone = CameraSource::Create(CameraPriorityLevel::CameraZone, {0, 3, -6},
                                     engine::math::Euler(0, 120, 0), 50, 1, false, "CameraZone");
    p.rig->AddCameraSource(zone);
    StepSeconds(1);
    EXPECT_NEAR(AngleBetween(TargetYaw(), 120), 0, 1e-2f);
    EXPECT_NEAR(AngleBetween(camera->currentYaw(), 120), 0, 1e-2f) << "the free-roam chain turns along";

    zone->Destroy();
    StepFrames(1);
    // Taken in the first frame after the zone, this is compared again one second later, which
    // would reveal a slow turn back that the first check misses.
    const float resumed = camera->currentYaw();
    EXPECT_NEAR(AngleBetween(resumed, 120), 0, 1e-2f);
    StepSeconds(1);
    EXPECT_NEAR(AngleBetween(camera->currentYaw(), resumed), 0, 1e-2f);
    ExpectSameRotation(p.rig->yawRotator()->rotation(), engine::math::YawRotation(120), 1e-3f);
}

// ---- frozen time, pause, teleport ----------------------------------------------------------------

TEST_F(PlayerCameraTest, WithGameTimeFrozenTheAnglesHoldButTheChainIsStillPosed) {
    FaceCharacter(90);
    // The press ends with the frame that set the target, so the current angles are still 0. Any
    // turn made during the steps below would therefore show.
    Press(character->recenterCamera);  // target yaw 90, pitch 11
    engine::Time::SetTimeScale(0);
    p.object->transform().SetPosition({3, 0, 0});
    // The fixed step is called directly, which drives the camera although the time scale is 0. The
    // position follows, while the angles must hold.
    for (int step = 0; step < 20; ++step) camera->FixedUpdateBehaviour();
    EXPECT_FLOAT_EQ(camera->currentYaw(), 0);
    EXPECT_FLOAT_EQ(camera->currentYawRotatorPitch(), 0);
    EXPECT_NEAR(yaw->transform().position().x, 3, 0.01f) << "the pivot still follows";
    ExpectNear(camera->cameraSource()->position, holder->transform().position());
}

TEST_F(PlayerCameraTest, APausedCameraHoldsItsWholeChain) {
    StepSeconds(1);
    camera->Pause();
    const Vector3 pivot = yaw->transform().position();
    p.object->transform().SetPosition({4, 0, 4});
    // The stick stays held through the pause and beyond it, so the turn seen after Unpause shows
    // that the camera picks up again.
    character->joystickCameraAxis.SetAxisRaw({1, 0});
    StepSeconds(0.5f);
    ExpectNear(yaw->transform().position(), pivot);
    EXPECT_FLOAT_EQ(camera->currentYaw(), 0);
    camera->Unpause();
    StepSeconds(0.5f);
    EXPECT_GT(camera->currentYaw(), 0);
}

TEST_F(PlayerCameraTest, TheEndOfATeleportSnapsThePivotAndRecentres) {
    StepSeconds(1);
    FaceCharacter(-45);
    p.object->transform().SetPosition({30, 0, -12});
    // No frame is stepped after the event, so the pivot, the request's pose and the target all
    // have to be updated within the call itself.
    teleport->teleportEndEvent().Invoke();
    ExpectNear(yaw->transform().position(), {30, kPivotHeight, -12});
    ExpectNear(camera->cameraSource()->position, holder->transform().position());
    EXPECT_NEAR(AngleBetween(TargetYaw(), -45), 0, 1e-3f);
    EXPECT_FLOAT_EQ(TargetPitch(), 11);
}

// ---- field of view -------------------------------------------------------------------------------

TEST_F(PlayerCameraTest, ALandedHitPunchesTheFieldOfViewInAndItEasesBackWithinAFraction) {
    StepFrames(1);
    EXPECT_FLOAT_EQ(camera->cameraSource()->fov, 60);
    // Invoked between frames, so the next frame is the first one that can react: it shows the full
    // punch, 60 - 2.5 = 57.5. The return is partial at 0.08 s and complete by 0.18 s.
    attack->attackLandedEvent().Invoke(DamageInfo{});
    StepFrames(1);
    EXPECT_FLOAT_EQ(camera->cameraSource()->fov, 57.5f);
    StepFrames(4);  // 0.08 s after the hit
    EXPECT_GT(camera->cameraSource()->fov, 57.5f);
    EXPECT_LT(camera->cameraSource()->fov, 60);
    StepFrames(5);  // 0.18 s
    EXPECT_FLOAT_EQ(camera->cameraSource()->fov, 60);
}

// ---- composition ---------------------------------------------------------------------------------

class PlayerCameraSetupTest : public veyran::testing::RuntimeTest {};

// SetTransformChain is never called here. Two frames are stepped and one error is expected, so the
// report must not repeat in each frame.
TEST_F(PlayerCameraSetupTest, AMissingChainIsReportedAndMakesNoRequest) {
    engine::GameObject* object = engine::GameObject::Create("Jory");
    Actor_PlayerCamera* camera = nullptr;
    {
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        camera = object->AddComponent<Actor_PlayerCamera>();
        actor->SetActorBehaviours({camera});
    }
    StepFrames(2);
    EXPECT_EQ(camera->cameraSource(), nullptr);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "the yaw rotator, pitch rotator or camera holder is not assigned"),
        1);
}

// The actor has the camera as its only behaviour: no mover, input, wheel, teleport or attack. Each
// of those has to be optional, and the absence of errors is checked at the end.
TEST_F(PlayerCameraSetupTest, WithoutSiblingsTheCameraStillFollowsItsCharacter) {
    engine::GameObject* object = engine::GameObject::Create("Jory");
    Actor_PlayerCamera* camera = nullptr;
    engine::GameObject* yaw = nullptr;
    engine::GameObject* holder = nullptr;
    {
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        yaw = engine::GameObject::Create("Yaw");
        yaw->transform().SetParent(&object->transform(), false);
        // This offset is where the pivot height comes from: with the character at (5, 0, 5) the
        // pivot has to settle at (5, 2, 5).
        yaw->transform().SetLocalPosition({0, 2, 0});
        engine::GameObject* pitch = engine::GameObject::Create("Pitch");
        pitch->transform().SetParent(&yaw->transform(), false);
        holder = engine::GameObject::Create("Holder");
        holder->transform().SetParent(&pitch->transform(), false);
        camera = object->AddComponent<Actor_PlayerCamera>();
        camera->SetTransformChain(yaw, pitch, holder);
        actor->SetActorBehaviours({camera});
    }
    // Moved after the chain was set up, so the pivot has to travel to the new place, and ten
    // seconds let both it and the orbit distance settle.
    object->transform().SetPosition({5, 0, 5});
    StepSeconds(10);
    ExpectNear(yaw->transform().position(), {5, 2, 5}, 1e-3f);
    EXPECT_NEAR(camera->currentDistance(), 5, 1e-3f);
    ExpectNear(camera->cameraSource()->position, holder->transform().position(), 1e-3f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
