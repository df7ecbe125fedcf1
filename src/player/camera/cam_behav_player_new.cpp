/*
 * Turns player input and the character's movement into target angles once per frame, then damps
 * the current angles and the pivot toward their targets in the fixed step. The frame side writes
 * the targets, the speed framing and two timers; the fixed step poses the markers from the damped
 * values and lets the Static step hand them to the rig. The idle timer links input and drift:
 * turning the camera zeroes it, and the drift fades in as it grows. Initialize has to run first,
 * since it looks up the siblings that input and drift depend on.
 */
#include "player/camera/cam_behav_player_new.h"

#include <algorithm>
#include <limits>

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"
#include "player/camera/camera_drift.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "ui/options/settings.h"

namespace {

using Corvo::Common::Utility::ExtraMath;

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
constexpr float kStickMoved = 0.15f;  // stick deflection that counts as turning the camera
constexpr float kMouseMoved = 0.01f;  // mouse movement of one frame that counts as turning it
constexpr float kSuperSpeed = 0.5f;   // super-speed throttle above which the speed framing holds
constexpr float kSpeedFov = 70;
constexpr float kSpeedRate = 20;        // per second, into the speed framing
constexpr float kRestRate = 5;          // per second, back out of it
constexpr float kSpeedDistance = 2.5f;  // metres behind the pitch marker at speed
constexpr float kRestDistance = 5;
constexpr float kOrbitShare = 0.667f;   // of an upward look the orbit gives up at full curve
constexpr float kHolderShare = 0.333f;  // ... and the holder takes

// Closes the fraction dt * rate of the remaining gap, clamped so that a long frame lands on the
// target instead of overshooting it. At rate 20 a frame of 0.02 s closes 40 percent of the gap,
// and one of 0.05 s closes it all.
float Approach(float value, float target, float rate, float dt) {
    return value + (target - value) * engine::math::Clamp01(dt * rate);
}

}  // namespace

void CamBehav_PlayerNew::Initialize(Actor* parentActor) {
    CamBehav_Static::Initialize(parentActor);
    _input = parentActor ? parentActor->GetBehaviour<Actor_Input>() : nullptr;
    _transformation = parentActor ? parentActor->GetBehaviour<Actor_Transformation>() : nullptr;
    _movement = parentActor ? parentActor->GetBehaviour<Actor_Movement>() : nullptr;
}

// Without an actor the pivot's own position comes back, so damping toward it finds no gap to close
// and the pivot does not head for the world origin.
engine::Vector3 CamBehav_PlayerNew::ActorPosition() const {
    const Actor* actor = parentActor();
    return actor ? actor->transform().position() : _pivotPosition;
}

// ---- commands ------------------------------------------------------------------------------------

void CamBehav_PlayerNew::PutOnCharacter() {
    // The damping velocities are zeroed along with the values; left over, they would carry the
    // next fixed step away from the pose just set.
    _pivotPosition = ActorPosition();
    _pivotVelocity = {0, 0, 0};
    _currentYaw = _targetYaw;
    _currentPitch = _targetPitch;
    _yawVelocity = 0;
    _pitchVelocity = 0;
}

void CamBehav_PlayerNew::Snap() {
    PutOnCharacter();
    FinishTransition();
}

void CamBehav_PlayerNew::OnGainPriority(CameraBehaviour* previousBehaviour) {
    CamBehav_Static::OnGainPriority(previousBehaviour);
    // Not Snap, which would also end the blend that the Static call may just have started.
    PutOnCharacter();
    // Full timers mean that input is accepted at once and the drift acts at full strength until
    // the player turns the camera.
    _postRecenterDelayTimer = kTimerCap;
    _timeSinceCameraMove = kTimerCap;
}

void CamBehav_PlayerNew::AlignToRotation(const engine::Vector3& rotation) {
    _targetPitch = rotation.x;
    _targetYaw = rotation.y;
    // Snap copies the targets into the current angles, so they must be set before it.
    Snap();
}

// Unlike AlignToRotation this leaves the pivot and any running blend alone. With `smooth` only the
// targets change, and the fixed step damps the current angles toward them. Without an actor the
// yaw target stays as it was.
void CamBehav_PlayerNew::ResetCameraRotation(bool smooth) {
    if (const Actor* actor = parentActor()) _targetYaw = actor->transform().eulerAngles().y;
    _targetPitch = kRecenterPitch;
    if (!smooth) {
        _currentYaw = _targetYaw;
        _currentPitch = _targetPitch;
        _yawVelocity = 0;
        _pitchVelocity = 0;
    }
    // Zero starts the delay that CanMoveCamera checks, while the full idle timer lets the drift go
    // on during it.
    _postRecenterDelayTimer = 0;
    _timeSinceCameraMove = kTimerCap;
}

bool CamBehav_PlayerNew::CanMoveCamera() const {
    if (!engine::TimeReached(_postRecenterDelayTimer, kPostRecenterDelay)) return false;
    const Actor_Transformation* transformation = _transformation.Get();
    return !(transformation && transformation->selectionWheelOpen());
}

// ---- per frame -----------------------------------------------------------------------------------

void CamBehav_PlayerNew::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    UpdateSpeedFraming(dt);
    // Both timers advance before input is read, so a turn made in this frame leaves the idle time
    // at exactly 0 for the drift below.
    _postRecenterDelayTimer = engine::math::MoveTowards(_postRecenterDelayTimer, kTimerCap, dt);
    _timeSinceCameraMove = engine::math::MoveTowards(_timeSinceCameraMove, kTimerCap, dt);
    UpdateInput(dt);
    if (Actor_Movement* movement = _movement.Get()) {
        const Actor_Camera* rig = camera();
        CameraDrift::Apply(_targetYaw, _targetPitch, _timeSinceCameraMove,
                           movement->movementGroup().GetFinalMovement(), rig ? rig->yawRotator() : nullptr,
                           CameraDrift::kYawAutoCorrect, dt);
    }
}

void CamBehav_PlayerNew::UpdateSpeedFraming(float dt) {
    const Actor* actor = parentActor();
    const Actor_ZipwingMovementControl* speed =
        actor ? actor->GetBehaviour<Actor_ZipwingMovementControl>() : nullptr;
    const bool fast = speed && speed->superSpeedSpeed() > kSuperSpeed;
    const float rate = fast ? kSpeedRate : kRestRate;
    // The Static step blends toward this value, so the change reaches the rig with the next fixed
    // step.
    _fov = Approach(_fov, fast ? kSpeedFov : kDefaultFov, rate, dt);
    if (engine::Transform* roll = rollMarker()) {
        const engine::Vector3 local = roll->localPosition();
        // Negative because the camera sits behind, along local -z. The sideways and height offsets
        // are drawn to 0 at the same rate.
        const float target = -(fast ? kSpeedDistance : kRestDistance);
        roll->SetLocalPosition({Approach(local.x, 0, rate, dt), Approach(local.y, 0, rate, dt),
                                Approach(local.z, target, rate, dt)});
    }
    // At speed the camera is steered by the run, not by the player: the drift stays on.
    if (fast) _timeSinceCameraMove = kTimerCap;
}

void CamBehav_PlayerNew::UpdateInput(float dt) {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (!character || !CanMoveCamera()) return;
    // Maps the setting 0..4 to a factor 0.2..1, so the lowest setting still turns the camera.
    // Setting 2 gives 0.6, which at 120 degrees per second makes 72 at full stick.
    const float s = ExtraMath::Map(static_cast<float>(Settings::cameraSensitivity()), 0, 4, 0.2f, 1);
    const engine::Vector2& stick = character->joystickCameraAxis.axis();
    _targetYaw += s * stick.x * dt * _sensitivity.x;
    // Subtracted because positive pitch looks down: pushing the stick up has to lower the angle.
    _targetPitch -= s * stick.y * dt * _sensitivity.y;
    // The mouse gives this frame's movement already: no frame time.
    const engine::Vector2& mouse = character->mouseCameraAxis;
    _targetYaw += s * mouse.x * _sensitivity.x;
    _targetPitch -= s * mouse.y * _sensitivity.y;
    // Comes after the turning so that the recentre overwrites the targets changed above. Its
    // branch skips the idle reset, which would hold the drift back. Deflections below the
    // thresholds still turn the camera but do not count as activity.
    if (character->recenterCamera.onDown())
        ResetCameraRotation(true);
    else if (glm::length(stick) > kStickMoved || glm::length(mouse) > kMouseMoved)
        _timeSinceCameraMove = 0;
}

// ---- fixed step ----------------------------------------------------------------------------------

void CamBehav_PlayerNew::FixedUpdateBehaviour() {
    const float dt = engine::Time::fixedDeltaTime();
    // Input adds to the target without a bound, so it is limited here, before the damping reads
    // it.
    _targetPitch = std::clamp(_targetPitch, -kPitchLimit, kPitchLimit);
    // The yaw target is never wrapped and may run past 360; damping it as an angle takes the short
    // way, so 350 to 10 turns by 20 degrees.
    _currentYaw = engine::math::SmoothDampAngle(_currentYaw, _targetYaw, _yawVelocity, kAngleSmoothTime,
                                                kNoSpeedLimit, dt);
    _currentPitch = engine::math::SmoothDampAngle(_currentPitch, _targetPitch, _pitchVelocity,
                                                  kAngleSmoothTime, kNoSpeedLimit, dt);
    _pivotPosition = engine::math::SmoothDamp(_pivotPosition, ActorPosition(), _pivotVelocity,
                                              kPivotSmoothTime, kNoSpeedLimit, dt);
    // Markers first, so that the Static step hands over this step's pose and not the previous one.
    PoseMarkers();
    StaticFixedStep();
}

void CamBehav_PlayerNew::PoseMarkers() {
    if (engine::Transform* pivot = pivotMarker()) pivot->SetPosition(_pivotPosition);
    const float p = _currentPitch;
    float orbitPitch = p;
    float holderPitch = 0;
    if (p < 0) {
        // Looking up, the orbit gives up part of the angle to the holder, so the camera tilts up
        // instead of sinking into the ground behind the character.
        const float lift = engine::math::Clamp01(ExtraMath::Map(p, 0, kFullPitchHeight, 0, 1));
        const float k = engine::math::Clamp01(_pitchHeightCurve.Evaluate(lift));
        orbitPitch = p * (1 - kOrbitShare * k);
        holderPitch = p * kHolderShare * k;
    }
    if (engine::Transform* pitch = pitchMarker())
        pitch->SetLocalRotation(engine::math::Euler(orbitPitch, 0, 0));
    if (engine::Transform* holder = holderMarker())
        holder->SetLocalRotation(engine::math::Euler(holderPitch, 0, 0));
    // The heading is set in world space, so a rotated parent does not add to it; pitch and holder
    // are set locally and build on their parents.
    if (engine::Transform* yaw = yawMarker()) yaw->SetRotation(engine::math::Euler(0, _currentYaw, 0));
}
