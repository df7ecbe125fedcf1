/*
 * Runs the free-roam camera: stick, mouse, recentring and drift set target angles, a chain of yaw
 * rotator, pitch rotator and holder eases toward them, and the holder's world pose is published as
 * a request to the player's Actor_Camera2. The frame update settles targets, distance and field of
 * view; the fixed step moves the chain and then copies its pose into the request.
 * SetTransformChain has to come before InitializeBehaviour, because without the full chain no
 * request is created.
 */
#include "player/camera/actor_player_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/attacks/actor_attack.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_drift.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "ui/options/settings.h"

namespace {

using Corvo::Common::Utility::ExtraMath;
using engine::Vector3;

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
constexpr float kRecenterGrace = 0.5f;       // seconds after a recentre in which the stick does not count
constexpr float kStickMoved = 0.1f;          // stick deflection that counts as turning the camera
constexpr float kMouseMoved = 0.025f;        // mouse movement of one frame that counts as turning it
constexpr float kMinTimeScale = 0.0001f;     // below it the smoothed angles hold
constexpr float kUpPitchOrbitShare = 0.15f;  // looking up tilts the orbit this much of the angle
constexpr float kUpPitchCameraShare = 0.5f;  // ... and the camera itself this much more

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

}  // namespace

// ---- authoring -----------------------------------------------------------------------------------

void Actor_PlayerCamera::SetTransformChain(engine::GameObject* yawRotator, engine::GameObject* pitchRotator,
                                           engine::GameObject* cameraHolder) {
    _yawRotator = yawRotator;
    _pitchRotator = pitchRotator;
    _cameraHolder = cameraHolder;
    // A new assignment re-arms the error, so another incomplete chain is reported too.
    _noChain.Reset();
}

bool Actor_PlayerCamera::ChainReady() const {
    return _yawRotator && _pitchRotator && _cameraHolder;
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Actor_PlayerCamera::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _camera = GetBehaviour<Actor_Camera2>();
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _transformation = GetBehaviour<Actor_Transformation>();
    _attack = GetBehaviour<Actor_Attack>();
    _player = GetBehaviour<Actor_Player>();
    if (Actor_Teleport* teleport = _teleport.Get())
        teleport->teleportEndEvent().AddListener(this, &Actor_PlayerCamera::TeleportReceived);
}

void Actor_PlayerCamera::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Starts as if the camera had been left alone for the full cap, so drift need not wait for a
    // first idle period.
    _timeSinceMoveCamera = kTimerCap;
    if (!ChainReady()) {
        _noChain.Error(
            "Actor_PlayerCamera on \"{}\": the yaw rotator, pitch rotator or camera holder is not assigned "
            "(SetTransformChain), so the free-roam camera makes no request. Assign all three on the player's "
            "template.",
            gameObject().name());
        // _cameraSource stays null from here on, which is why the later methods test it before
        // use.
        return;
    }
    engine::Transform& yaw = _yawRotator->transform();
    // The height must be read before detaching, since a local position without a parent is a world
    // position. With the rotator 1.6 above an upright actor standing at height 20, reading it
    // afterwards would give 21.6.
    _heightOffset = yaw.localPosition().y;
    yaw.SetParent(nullptr, true);
    const engine::Transform& holder = _cameraHolder->transform();
    _cameraSource = CameraSource::Create(CameraPriorityLevel::FreeRoam, holder.position(), holder.rotation(),
                                         kFov, 1, true, "FreeRoam");
    // The rig stores a bare pointer, so _cameraSource is what keeps the request alive and in the
    // blend.
    if (Actor_Camera2* rig = _camera.Get()) rig->AddCameraSource(_cameraSource);
}

void Actor_PlayerCamera::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    // The request leaves the rig with the behaviour: a stale free-roam pose must not stay in the
    // blend, nor sort above a later player camera's request of the same level.
    if (_cameraSource) {
        // Destroying explicitly takes the request out of the rig even if another shared pointer
        // still holds it; the reset alone would not.
        _cameraSource->Destroy();
        _cameraSource.reset();
    }
    if (Actor_Teleport* teleport = _teleport.Get())
        teleport->teleportEndEvent().RemoveListener(this, &Actor_PlayerCamera::TeleportReceived);
    // The yaw rotator was detached at initialization, so it does not go away with the player's
    // hierarchy.
    if (engine::GameObject* yaw = _yawRotator.Get()) engine::Destroy(yaw);
}

void Actor_PlayerCamera::TeleportReceived() {
    if (ChainReady()) {
        // Placing the pivot directly skips the smoothing, which would otherwise sweep the camera
        // across the teleported distance.
        _yawRotator->transform().SetPosition(PivotTarget());
        // Speed left over from before the jump would push the pivot past its new place in the next
        // fixed step.
        _positionVelocity = Vector3(0, 0, 0);
        // Copied at once so that a blend running before this behaviour's next fixed step does not
        // use the old place. Rotation is not copied: the recentring below only sets targets, which
        // the angles ease toward.
        if (_cameraSource) _cameraSource->position = _cameraHolder->transform().position();
    }
    RecenterCamera();
}

// ---- commands ------------------------------------------------------------------------------------

void Actor_PlayerCamera::RecenterCamera() {
    if (Actor* owner = actor()) _targetRotation.y = owner->transform().eulerAngles().y;
    _targetRotation.x = kRecenterPitch;
    // The idle timer jumps to its cap while the recentre timer restarts. The grace period then
    // keeps a stick that is still deflected from zeroing the idle timer right away, though the
    // stick goes on turning the camera.
    _timeSinceMoveCamera = kTimerCap;
    _timeSinceRecenter = 0;
}

// ---- per frame -----------------------------------------------------------------------------------

void Actor_PlayerCamera::UpdateBehaviour() {
    // The order matters: player rotation comes after auto rotation so that its pitch limit also
    // bounds recentring and drift, and following another request comes after both so that its
    // heading replaces this frame's yaw.
    const float dt = engine::Time::deltaTime();
    UpdateDistance();
    UpdateAutoRotation(dt);
    UpdatePlayerRotation(dt);
    FollowOtherRequests();
    UpdateFov();
}

void Actor_PlayerCamera::UpdateDistance() {
    const Actor_Player* player = _player.Get();
    const float target = player && player->HasAggro() ? kAggroDistance : kDistance;
    // Real time: the camera settles while game time is frozen too.
    _currentDistance =
        engine::math::SmoothDamp(_currentDistance, target, _distanceVelocity, kDistanceSmoothTime,
                                 kNoSpeedLimit, engine::Time::unscaledDeltaTime());
    // The holder sits on the chain's local backward axis, so turning the rotators swings it around
    // the pivot at this distance.
    if (engine::GameObject* holder = _cameraHolder.Get())
        holder->transform().SetLocalPosition({0, 0, -_currentDistance});
}

void Actor_PlayerCamera::UpdateAutoRotation(float dt) {
    _timeSinceMoveCamera = engine::math::MoveTowards(_timeSinceMoveCamera, kTimerCap, dt);
    _timeSinceRecenter = engine::math::MoveTowards(_timeSinceRecenter, kTimerCap, dt);

    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character) {
        // These thresholds affect only the idle timer. A deflection of 0.05 does not count as
        // moving the camera here, yet UpdatePlayerRotation still turns by it.
        if (engine::TimeExceeds(_timeSinceRecenter, kRecenterGrace) &&
            (glm::length(character->joystickCameraAxis.axis()) > kStickMoved ||
             glm::length(character->mouseCameraAxis) > kMouseMoved))
            _timeSinceMoveCamera = 0;
        // Checked after the stick, so when both happen in one frame the recentre wins and the idle
        // timer ends at its cap.
        if (character->recenterCamera.onDown()) RecenterCamera();
    }

    if (Actor_Movement* movement = _movement.Get())
        CameraDrift::Apply(_targetRotation.y, _targetRotation.x, _timeSinceMoveCamera,
                           movement->movementGroup().GetFinalMovement(),
                           _yawRotator ? &_yawRotator->transform() : nullptr, _yawAutoCorrect, dt);
}

void Actor_PlayerCamera::UpdatePlayerRotation(float dt) {
    const Actor_Transformation* transformation = _transformation.Get();
    const bool wheelOpen = transformation && transformation->selectionWheelOpen();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (!wheelOpen && character) {
        // Option 0 maps to 0.2 and option 4 to 1, so the lowest setting still turns the camera.
        const float s = ExtraMath::Map(static_cast<float>(Settings::cameraSensitivity()), 0, 4, 0.2f, 1);
        const engine::Vector2& stick = character->joystickCameraAxis.axis();
        // Negative pitch looks up, hence the subtraction for an upward stick.
        _targetRotation.x -= s * stick.y * dt * _sensitivity.y;
        _targetRotation.y += s * stick.x * dt * _sensitivity.x;
        // The mouse gives this frame's movement already: no frame time.
        const engine::Vector2& mouse = character->mouseCameraAxis;
        _targetRotation.x -= s * mouse.y * _sensitivity.y;
        _targetRotation.y += s * mouse.x * _sensitivity.x;
    }
    // Applied outside the input test, so the limit holds while the selection wheel is open or no
    // input exists.
    _targetRotation.x = Clamp(_targetRotation.x, -kPitchLimit, kPitchLimit);
}

void Actor_PlayerCamera::FollowOtherRequests() {
    const Actor_Camera2* rig = _camera.Get();
    if (!rig) return;
    const auto& held = rig->cameraSources();
    // Nothing to follow when free roam is alone or on top. Otherwise another request leads the
    // view, and taking over its heading lets free roam resume in the same direction once that
    // request leaves. Pitch is not followed.
    if (held.size() < 2 || held.front() == _cameraSource.get()) return;
    if (const engine::Transform* heading = rig->yawRotator()) _targetRotation.y = heading->eulerAngles().y;
}

void Actor_PlayerCamera::UpdateFov() {
    if (!_cameraSource) return;
    float fov = kFov;
    // A landed hit narrows the view by the full kHitPunchIn, which shrinks to nothing over
    // kHitPunchInSeconds: halfway through, half is left. The clamp stops later times from widening
    // the view beyond kFov.
    if (const Actor_Attack* attack = _attack.Get())
        fov -= Clamp(ExtraMath::Map(attack->timeSinceAttackLanded(), 0, kHitPunchInSeconds, kHitPunchIn, 0),
                     0, kHitPunchIn);
    _cameraSource->fov = fov;
}

// ---- fixed step ----------------------------------------------------------------------------------

void Actor_PlayerCamera::FixedUpdateBehaviour() {
    // While paused the request keeps its last pose and stays in the blend.
    if (_paused || !ChainReady()) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform& yaw = _yawRotator->transform();
    yaw.SetPosition(engine::math::SmoothDamp(yaw.position(), PivotTarget(), _positionVelocity,
                                             kPivotSmoothTime, kNoSpeedLimit, dt));
    // The pose is copied last because the holder's world pose depends on the pivot and all three
    // rotations.
    ApplyRotation(dt);
    CopyHolderPose();
}

void Actor_PlayerCamera::ApplyRotation(float dt) {
    if (engine::Time::timeScale() > kMinTimeScale) {
        const float pitch = _targetRotation.x;
        // The target yaw is not wrapped here and can jump on a recentre, so the angle form of the
        // smoothing is needed: from 350 to 10 it turns 20 degrees, not back through 340.
        _currentYaw = engine::math::SmoothDampAngle(_currentYaw, _targetRotation.y, _yawVelocity,
                                                    kAngleSmoothTime, kNoSpeedLimit, dt);
        // Upward pitch is split between orbit and camera so that the camera sinks less toward the
        // ground. A target of -40 gives an orbit of -6 and a camera tilt of -20, 26 degrees up in
        // all; a target of 40 goes entirely to the orbit.
        _currentYawRotatorPitch = engine::math::SmoothDampAngle(
            _currentYawRotatorPitch, pitch > 0 ? pitch : pitch * kUpPitchOrbitShare, _yawRotatorPitchVelocity,
            kAngleSmoothTime, kNoSpeedLimit, dt);
        _currentCameraHolderPitch = engine::math::SmoothDampAngle(
            _currentCameraHolderPitch, pitch > 0 ? 0 : pitch * kUpPitchCameraShare,
            _cameraHolderPitchVelocity, kAngleSmoothTime, kNoSpeedLimit, dt);
    }
    // Yaw is set in world space and the two pitches in local space, so the pitches add up on top
    // of the heading. They are written even while the angles hold.
    _yawRotator->transform().SetRotation(engine::math::Euler(0, _currentYaw, 0));
    _pitchRotator->transform().SetLocalRotation(engine::math::Euler(_currentYawRotatorPitch, 0, 0));
    _cameraHolder->transform().SetLocalRotation(engine::math::Euler(_currentCameraHolderPitch, 0, 0));
}

void Actor_PlayerCamera::CopyHolderPose() {
    if (!_cameraSource) return;
    const engine::Transform& holder = _cameraHolder->transform();
    _cameraSource->position = holder.position();
    _cameraSource->rotation = holder.rotation();
}

Vector3 Actor_PlayerCamera::PivotTarget() const {
    const Actor* owner = actor();
    const Vector3 origin = owner ? owner->transform().position() : gameObject().transform().position();
    // The offset goes along world up, so a tilted actor does not swing the pivot sideways.
    return origin + engine::math::Up() * _heightOffset;
}
