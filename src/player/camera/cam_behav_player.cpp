/*
 * Keeps its own target and smoothed values for an orbit camera and hands the rig a complete state
 * on each fixed step while it has priority. A step turns stick, recentre and drift input into a
 * target pitch and yaw, smooths the angles, pivot, stage offsets and field of view toward their
 * targets, then writes the result. Gaining priority loads the smoothed values from the rig's
 * present state, so the first steps ease away from that view instead of jumping.
 */
#include "player/camera/cam_behav_player.h"

#include <algorithm>
#include <limits>

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"
#include "player/camera/camera_drift.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"

namespace {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
// A lighter push, say 0.1, still turns the camera but does not reset the idle time that the drift
// is given.
constexpr float kStickMoved = 0.15f;  // stick deflection that counts as turning the camera
const engine::Vector3 kYawRest{0, 1.5f, 0};
const engine::Vector3 kPitchRest{0, 0.5f, 0};
const engine::Vector3 kRollRest{0, 0, -5};
const engine::Vector3 kHolderRest{0, 0, 0};

}  // namespace

void CamBehav_Player::Initialize(Actor* parentActor) {
    CameraBehaviour::Initialize(parentActor);
    _input = parentActor ? parentActor->GetBehaviour<Actor_Input>() : nullptr;
    _movement = parentActor ? parentActor->GetBehaviour<Actor_Movement>() : nullptr;
    _transformation = parentActor ? parentActor->GetBehaviour<Actor_Transformation>() : nullptr;
    _timeSinceCameraMove = kTimerCap;
}

// With no actor the pivot becomes its own target and so has nowhere new to go.
engine::Vector3 CamBehav_Player::ActorPosition() const {
    const Actor* actor = parentActor();
    return actor ? actor->transform().position() : _pivotPosition;
}

float CamBehav_Player::ActorHeading() const {
    const Actor* actor = parentActor();
    return actor ? actor->transform().eulerAngles().y : _targetRotation.y;
}

// The delay timer counts up from 0 at a recentre. While this returns false, GatherTargetRotations
// skips the stick and the recentre button alike, though the drift still runs.
bool CamBehav_Player::CanUpdateCamera() const {
    if (!engine::TimeReached(_postRecenterDelayTimer, kPostRecenterDelay)) return false;
    const Actor_Transformation* transformation = _transformation.Get();
    return !(transformation && transformation->selectionWheelOpen());
}

// Making current equal to target and clearing the speeds leaves the angles and pivot nothing to
// smooth. Only the stored values change here; the rig receives them at the next fixed step that
// has priority.
void CamBehav_Player::Snap() {
    _pivotPosition = ActorPosition();
    _pivotVelocity = {0, 0, 0};
    _targetRotation = {kRecenterPitch, ActorHeading(), 0};
    _currentRotation = _targetRotation;
    _yawVelocity = 0;
    _pitchVelocity = 0;
    _currentFov = kFov;
    _targetFov = kFov;
    _yawPosition = kYawRest;
    _pitchPosition = kPitchRest;
    _rollPosition = kRollRest;
    _holderPosition = kHolderRest;
}

void CamBehav_Player::OnGainPriority(CameraBehaviour* previousBehaviour) {
    if (const Actor_Camera* rig = camera()) {
        const Actor_Camera::CameraState& s = rig->currentCameraState();
        _pivotPosition = s.pivotPosition;
        _yawPosition = s.yawPosition;
        _pitchPosition = s.pitchPosition;
        _rollPosition = s.rollPosition;
        _holderPosition = s.holderPosition;
        _currentFov = s.fieldOfView;
        if (const engine::Camera* game = rig->camera()) {
            // Looking up by 10 degrees reads as 350, and the angle smoothing crosses 360 to reach
            // a target of -10 by the short way.
            _currentRotation = game->transform().eulerAngles();  // each in [0, 360); the smoothing unwraps
            // Only the yaw target is taken from the view. The pitch target keeps its earlier
            // value, so the pitch eases back to that.
            _targetRotation.y = _currentRotation.y;
        }
    }
    _pivotVelocity = {0, 0, 0};
    _yawVelocity = 0;
    _pitchVelocity = 0;
    // Starting at the cap, well past 0.333 s, lets the stick work at once.
    _postRecenterDelayTimer = kDelayCap;
    CameraBehaviour::OnGainPriority(previousBehaviour);
}

void CamBehav_Player::GatherTargetRotations() {
    const float dt = engine::Time::fixedDeltaTime();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && CanUpdateCamera()) {
        const engine::Vector2& stick = character->joystickCameraAxis.axis();
        // Positive stick y lowers the pitch, which looks up. At full stick and a 0.02 s step, the
        // default sensitivity gives 1.6 degrees of pitch and 2.4 of yaw.
        _targetRotation.x -= stick.y * dt * _cameraSensitivity.y;
        _targetRotation.y += stick.x * dt * _cameraSensitivity.x;
        if (character->recenterCamera.onDown()) {
            _targetRotation.y = ActorHeading();
            _targetRotation.x = kRecenterPitch;
            // The capped idle time presents the camera to the drift as long left alone. Zeroing
            // the delay then shuts the stick out for a while; otherwise a stick still held would
            // turn the view away and reset the idle time on the next step.
            _timeSinceCameraMove = kTimerCap;
            _postRecenterDelayTimer = 0;
        } else if (glm::length(stick) > kStickMoved) {
            _timeSinceCameraMove = 0;
        }
    }
    // Counted before the drift, so after a stick move the drift sees one step's time, not zero.
    _timeSinceCameraMove = engine::math::MoveTowards(_timeSinceCameraMove, kTimerCap, dt);
    if (Actor_Movement* movement = _movement.Get()) {
        const Actor_Camera* rig = camera();
        CameraDrift::Apply(_targetRotation.y, _targetRotation.x, _timeSinceCameraMove,
                           movement->movementGroup().GetFinalMovement(), rig ? rig->yawRotator() : nullptr,
                           CameraDrift::kYawAutoCorrect, dt);
    }
    // Clamped after both stick and drift have had their say, so neither can carry the target past
    // the limit. Yaw is left unwrapped.
    _targetRotation.x = std::clamp(_targetRotation.x, -kPitchLimit, kPitchLimit);
}

void CamBehav_Player::FixedUpdateBehaviour() {
    Actor_Camera* rig = camera();
    // Without priority nothing advances, timers included, and the rig's state is left to whichever
    // behaviour holds it.
    if (!hasPriority() || !rig) return;
    const float dt = engine::Time::fixedDeltaTime();
    _postRecenterDelayTimer = engine::math::MoveTowards(_postRecenterDelayTimer, kDelayCap, dt);
    GatherTargetRotations();
    _currentRotation.x = engine::math::SmoothDampAngle(_currentRotation.x, _targetRotation.x, _pitchVelocity,
                                                       kAngleSmoothTime, kNoSpeedLimit, dt);
    _currentRotation.y = engine::math::SmoothDampAngle(_currentRotation.y, _targetRotation.y, _yawVelocity,
                                                       kAngleSmoothTime, kNoSpeedLimit, dt);
    _pivotPosition = engine::math::SmoothDamp(_pivotPosition, ActorPosition(), _pivotVelocity,
                                              kPivotSmoothTime, kNoSpeedLimit, dt);
    // A 0.02 s step covers 0.16 of the remaining distance. The clamp makes steps of 0.125 s or
    // longer land exactly on the rest place rather than overshoot.
    const float ease = engine::math::Clamp01(dt * kStageRate);
    _yawPosition += (kYawRest - _yawPosition) * ease;
    _pitchPosition += (kPitchRest - _pitchPosition) * ease;
    _rollPosition += (kRollRest - _rollPosition) * ease;
    _holderPosition += (kHolderRest - _holderPosition) * ease;
    _currentFov =
        engine::math::SmoothDamp(_currentFov, _targetFov, _fovVelocity, kFovSmoothTime, kNoSpeedLimit, dt);

    // Yaw and pitch go to separate stages, so the pitch stage tilts about an axis already turned
    // by the yaw, and the view never rolls.
    Actor_Camera::CameraState s;
    s.pivotPosition = _pivotPosition;
    s.pivotRotation = engine::math::Identity();
    s.yawPosition = _yawPosition;
    s.yawRotation = engine::math::Euler(0, _currentRotation.y, 0);
    s.pitchPosition = _pitchPosition;
    s.pitchRotation = engine::math::Euler(_currentRotation.x, 0, 0);
    s.rollPosition = _rollPosition;
    s.rollRotation = engine::math::Identity();
    s.holderPosition = _holderPosition;
    s.holderRotation = engine::math::Identity();
    s.fieldOfView = _currentFov;
    s.raycastBlocking = true;
    s.raycastBlockingSmoothing = true;
    rig->SetCameraState(s);
}
