/*
 * Feeds the mover through two long-lived requests that are rewritten in place, so a value stays in
 * force until something replaces it. References and listeners are set up first, then
 * InitializeBehaviour adds the requests to the mover's groups, and each frame runs movement, jump
 * and rotation in that order. The landing timer links the parts: a big landing sets it below zero,
 * the movement step scales speed by it, and a successful jump lifts the hold. After termination
 * the requests are null, so their users test for them.
 */
#include "player/movement/actor_player_movement_control.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/time.h"
#include "forms/abilities/actor_flame_boost.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_water.h"
#include "player/camera/actor_camera.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/traversal/actor_grapple.h"
#include "world/movers/moving_platform.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using SpeedType = Actor_Movement::MovementSpeedType;

constexpr float kUserInputTurnSmoothing = 10;  // hundredths of a second: a 0.1 s turn
constexpr float kStopOnLandRest = 100;         // the timer after initialisation and after each jump
constexpr float kStopOnLandTarget = 10;
constexpr float kStopOnLandRate = 9;  // per second: from -1, still for ~0.11 s, full speed ~0.11 s later
constexpr float kStopOnLandBigLanding = -1;
constexpr float kFlameBoostBonus = 3;    // m/s at the start of a boost from the ground
constexpr float kFlameBoostSeconds = 3;  // ... falling to nothing over this long

}  // namespace

Actor_PlayerMovementControl::Actor_PlayerMovementControl()
    : _userInputMovement(
          std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::UserInput,
                                           MovementSource::MotionType::Additive, "User Input")),
      _userInputRotation(std::make_unique<RotationSource>(0.0f, RotationPriorityLevel::UserInput,
                                                          "User Input", kUserInputTurnSmoothing)) {}

// The requests' destructors take them out of the mover's groups when the behaviour goes without
// terminating (its component destroyed on its own).
Actor_PlayerMovementControl::~Actor_PlayerMovementControl() = default;

engine::Transform* Actor_PlayerMovementControl::cameraYawRotator() const {
    engine::GameObject* rotator = _cameraYawRotator.Get();
    return rotator ? &rotator->transform() : nullptr;
}

// Keeps the transform's game object, from which cameraYawRotator fetches the transform again.
// Passing null removes the rotator, and the stick is then read against the fallback or the world
// axes.
void Actor_PlayerMovementControl::OverrideYawRotator(engine::Transform* newRotator) {
    _cameraYawRotator = newRotator ? &newRotator->gameObject() : nullptr;
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Actor_PlayerMovementControl::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _cameraOld = GetBehaviour<Actor_Camera>();
    _camera = GetBehaviour<Actor_Camera2>();
    _water = GetBehaviour<Actor_Water>();
    _flameBoost = GetBehaviour<Actor_FlameBoost>();
    _grapple = GetBehaviour<Actor_Grapple>();
    if (Actor_Movement* movement = _movement.Get()) {
        movement->alignYawInputEvent().AddListener(this, &Actor_PlayerMovementControl::InputYawAlignReceived);
        if (CustomCharacterController* controller = movement->customCharacterController())
            controller->bigLandEvent().AddListener(this, &Actor_PlayerMovementControl::LandReceived);
    }
    // Either rig turns the stick's frame; with both, the newer one wins.
    if (const Actor_Camera* older = _cameraOld.Get())
        if (engine::Transform* rotator = older->yawRotator()) OverrideYawRotator(rotator);
    if (const Actor_Camera2* rig = _camera.Get())
        if (engine::Transform* rotator = rig->yawRotator()) OverrideYawRotator(rotator);
}

// Relies on AssignActorReferences having found the mover; without one the requests join no group
// and their values move nothing.
void Actor_PlayerMovementControl::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (Actor_Movement* movement = _movement.Get()) {
        if (_userInputMovement) movement->movementGroup().AddMovementSource(_userInputMovement.get());
        if (_userInputRotation) movement->yawRotationGroup().AddRotationSource(_userInputRotation.get());
    }
    _stopOnLandTimer = kStopOnLandRest;
}

void Actor_PlayerMovementControl::UpdateBehaviour() {
    if (!_input) return;
    MovementControl();
    JumpingControl();
    RotationControl();
}

void Actor_PlayerMovementControl::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    ClearSources();
}

// Each request is destroyed before its pointer is dropped, and the null tests make a second call
// harmless. Nothing in this class builds the requests again afterwards.
void Actor_PlayerMovementControl::ClearSources() {
    if (_userInputMovement) _userInputMovement->Destroy();
    if (_userInputRotation) _userInputRotation->Destroy();
    _userInputMovement.reset();
    _userInputRotation.reset();
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_PlayerMovementControl::InputYawAlignReceived(float yawRotation) {
    // The facing lasts until RotationControl sees the stick at walking strength and writes a new
    // yaw, so a character left alone keeps the yaw it was given.
    if (_userInputRotation) _userInputRotation->SetRotation(yawRotation);
}

void Actor_PlayerMovementControl::LandReceived() {
    // Starting below zero creates the standstill: the clamped factor stays 0 until the timer has
    // climbed past 0, then rises to 1.
    if (_stopOnLand) _stopOnLandTimer = kStopOnLandBigLanding;
}

// ---- gates and helpers ---------------------------------------------------------------------------

constinit const Gate Actor_PlayerMovementControl::kMoveGate = [] {
    using enum GateState;
    return Gate({SelectionWheelOpen, GameplayStopped, Overloading, Smashing});
}();

bool Actor_PlayerMovementControl::CanMove() const {
    return GateAllows(kMoveGate);
}

Vector2 Actor_PlayerMovementControl::MoveAxis() const {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    return character ? character->moveAxis.axis() : Vector2(0, 0);
}

Vector3 Actor_PlayerMovementControl::StickToWorld(const Vector2& axis,
                                                  const engine::Transform* fallback) const {
    // Stick up and down becomes depth: an axis of (0, 1) turns into the local direction (0, 0, 1).
    const Vector3 local(axis.x, 0, axis.y);
    if (const engine::Transform* rotator = cameraYawRotator()) return rotator->TransformDirection(local);
    return fallback ? fallback->TransformDirection(local) : local;
}

// ---- per frame -----------------------------------------------------------------------------------

void Actor_PlayerMovementControl::MovementControl() {
    Actor_Movement* movement = _movement.Get();
    // The request outlives the frame, so it has to be zeroed here or the character would go on at
    // its last velocity. Returning early also leaves the landing timer where it was, so a hold
    // resumes once movement is allowed again.
    if (!CanMove()) {
        _timeSinceMove = 0;
        if (_userInputMovement) _userInputMovement->SetMovement(Vector3(0, 0, 0));
        if (movement) movement->SetMovementSpeedType(SpeedType::Idle);
        return;
    }
    const float dt = engine::Time::deltaTime();
    const Vector2 axis = MoveAxis();
    const float length = glm::length(axis);
    SpeedType speedType;
    float speed;
    // Both thresholds belong to the faster class: a length of exactly 0.15 walks and exactly 0.75
    // runs. With the default speeds a stick at 0.5 gives 2.5 m/s and one at 0.9 gives 6 m/s, and
    // only the latter is scaled by the movement modifier.
    if (length < kWalkThreshold) {
        _timeSinceMove = std::min(_timeSinceMove + dt, kIdleCap);
        speedType = SpeedType::Idle;
        speed = 0;
    } else if (length < kRunThreshold) {
        _timeSinceMove = 0;
        speedType = SpeedType::Walk;
        speed = _walkSpeed;
    } else {
        _timeSinceMove = 0;
        speedType = SpeedType::Run;
        speed = _runSpeed * _movementSpeedModifier;
    }
    if (const Actor_Water* water = _water.Get(); water && water->initialized())
        speed *= water->waterThiccness();
    // At rest the timer sinks from 100 toward 10, where the clamp gives 1 and the speed is
    // untouched. After a big landing a timer of 0.5 halves the speed.
    if (_stopOnLand) {
        _stopOnLandTimer =
            engine::math::MoveTowards(_stopOnLandTimer, kStopOnLandTarget, kStopOnLandRate * dt);
        speed *= engine::math::Clamp01(_stopOnLandTimer);
    }
    // Added after the water and landing factors, so neither reduces the bonus, and an idle stick
    // with a speed of 0 can still be carried by it. The clamp ends the bonus at 0 once its time is
    // over.
    if (const Actor_FlameBoost* boost = _flameBoost.Get(); boost && boost->boostedFromGround()) {
        const float bonus = Corvo::Common::Utility::ExtraMath::Map(boost->timeSinceFlameBoost(), 0,
                                                                   kFlameBoostSeconds, kFlameBoostBonus, 0);
        speed += std::clamp(bonus, 0.0f, kFlameBoostBonus);
    }
    // Changes just the reported speed class; the velocity computed above is still written to the
    // request.
    if (const Actor_Grapple* grapple = _grapple.Get();
        grapple && grapple->currentState() != Actor_Grapple::GrappleState::Chilling)
        speedType = SpeedType::Idle;
    if (movement) movement->SetMovementSpeedType(speedType);

    // A barely touched stick still gives a direction: a flame boost from the ground follows it.
    Vector3 direction(0, 0, 0);
    // Dividing by the length gives a unit direction, so how far the stick is pushed does not scale
    // the speed a second time. The test keeps a centred stick from dividing by zero.
    if (length > engine::math::kEpsilon) {
        const Actor* owner = actor();
        direction = StickToWorld(axis / length, owner ? &owner->transform() : nullptr);
    }
    if (_userInputMovement) _userInputMovement->SetMovement(speed * direction);
}

void Actor_PlayerMovementControl::JumpingControl() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    Actor_Movement* movement = _movement.Get();
    if (!character || !movement || !CanMove() || !character->jump.onDown()) return;
    // The hold is lifted only when the mover accepts the jump; a refused press leaves the landing
    // timer running.
    if (movement->TryJump(_jumpHeightModifier * _jumpPower)) _stopOnLandTimer = kStopOnLandRest;
}

void Actor_PlayerMovementControl::RotationControl() {
    if (!_userInputRotation) return;
    const Vector2 axis = MoveAxis();
    // Otherwise the yaw is left alone, because a centred stick has no direction to face.
    if (CanMove() && glm::length(axis) >= kWalkThreshold) {
        // Without a rotator the raw axis is the direction: x east, y north.
        const Vector3 direction = StickToWorld(axis, nullptr);
        _userInputRotation->SetRotation(engine::math::YawOf(direction));
    }
    const Actor_Movement* movement = _movement.Get();
    const CustomCharacterController* controller = movement ? movement->customCharacterController() : nullptr;
    // Runs after the stick's yaw and also when the stick is idle or movement is held, so a
    // standing character turns with its platform. If the platform went from 10 to 12 degrees it
    // reports -2, and a yaw of 90 becomes 92.
    if (const MovingPlatform* platform = controller ? controller->currentMovingPlatform() : nullptr)
        // The platform reports previous minus current yaw; the character turns by the platform's turn.
        _userInputRotation->SetRotation(_userInputRotation->rotation() - platform->angularVelocity().y);
}
