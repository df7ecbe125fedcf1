/*
 * Turns a wanted height into motion for a character that floats. The fixed step finds a base
 * height from a ground ray and the chased actor, converts the remaining error into a vertical
 * speed, adds the sideways part of the movement group's answer and hands the displacement to the
 * platform controller. The frame update merely advances the clock that the bob reads. A teleport
 * runs as a routine across frames and shares `_teleporting` with the movement step and a collider
 * disabler with the collider step, so neither works against it midway.
 */
#include "player/movement/actor_movement_hover.h"

#include <algorithm>
#include <cmath>

#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"

namespace {

// The approach slows as the error shrinks: 0.5 m too low gives 2 m/s upward, 0.1 m gives 0.4 m/s.
constexpr float kHeightGain = 4.0f;          // per second: the share of the height error closed
constexpr float kMaxBob = 2.0f;              // metres either way
// Starting above the character lets the ray still find ground that lies level with its origin or
// slightly higher.
constexpr float kGroundRayStart = 1.0f;      // metres above the character
constexpr float kGroundRayLength = 1000.0f;  // metres
// At 2 units per second the clock restarts after about 5000 s, while a float can still register
// one frame's increment.
constexpr float kBobClockWrap = 10000.0f;

bool Finite(float value) {
    return std::isfinite(value);
}

}  // namespace

void Actor_MovementHover::SetCharacterController(engine::CharacterController* controller) {
    _characterController = controller;
    // Rearms the one-time error, so a controller missing after this assignment is reported again.
    _noPlatformController.Reset();
}

void Actor_MovementHover::SetHeightWiggle(float amount, float frequency) {
    // Both values are tested before either is stored, so a bad one cannot leave a half-changed
    // pair.
    if (!Finite(amount) || !Finite(frequency)) {
        engine::Log::Error(
            "Actor_MovementHover on \"{}\": the bob ({}, {}) is not finite; it is left unchanged.",
            gameObject().name(), amount, frequency);
        return;
    }
    _heightWiggleAmount = amount;
    _heightWiggleFrequency = frequency;
}

void Actor_MovementHover::SetHoverHeight(float newHeight) {
    if (!Finite(newHeight)) {
        engine::Log::Error("Actor_MovementHover on \"{}\": the hover height {} is not finite; it keeps {}.",
                           gameObject().name(), newHeight, _floatHeight);
        return;
    }
    _floatHeight = newHeight;
}

void Actor_MovementHover::OverrideFallSpeed(float value) {
    if (!Finite(value)) {
        engine::Log::Error("Actor_MovementHover on \"{}\": the fall speed {} is not finite; it keeps {}.",
                           gameObject().name(), value, _overrideFallSpeed);
        return;
    }
    _overrideFallSpeed = value;
}

void Actor_MovementHover::InitializeBehaviour(Actor* newActor) {
    // Calls past Actor_Movement on purpose: the direct parent's version hands gravity to a custom
    // controller, which this mover does not use.
    ActorBehaviour::InitializeBehaviour(newActor);
    InitializeYaw();
    // Until a ray finds ground, the starting height serves as the base; with 0 a character placed
    // high over a void would sink toward the world's origin height.
    if (Actor* owner = actor()) _baseHeight = owner->transform().position().y;
}

void Actor_MovementHover::AssignActorReferences(Actor* newActor) {
    Actor_Movement::AssignActorReferences(newActor);
    _enemy = GetBehaviour<Actor_Enemy>();
}

void Actor_MovementHover::UpdateBehaviour() {
    Actor_Movement::UpdateBehaviour();
    _timer += 2.0f * engine::Time::deltaTime();
    if (_timer > kBobClockWrap) _timer = 0;
}

bool Actor_MovementHover::IsGrounded() const {
    // Reads the reference directly instead of through PlatformController, so a mere query does not
    // log the missing controller.
    const engine::CharacterController* controller = _characterController.Get();
    return controller != nullptr && controller->isGrounded();
}

engine::CharacterController* Actor_MovementHover::PlatformController() const {
    engine::CharacterController* controller = _characterController.Get();
    if (controller == nullptr)
        _noPlatformController.Error(
            "Actor_MovementHover on \"{}\" has no character controller: the character does not move. "
            "Assign its platform CharacterController.",
            gameObject().name());
    return controller;
}

void Actor_MovementHover::UpdateColliderState() {
    engine::CharacterController* controller = PlatformController();
    if (controller == nullptr) return;
    const Actor_HealthAndDeath* health = healthAndDeath();
    // Computed anew on every call, so two reasons for being off can overlap without one ending the
    // other. A missing health sibling counts as alive.
    controller->SetEnabled(!(colliders().disabled() || (health && health->dead())));
}

void Actor_MovementHover::ApplyFinalMovement() {
    Actor* owner = actor();
    engine::CharacterController* controller = PlatformController();
    if (owner == nullptr || controller == nullptr) return;
    const engine::Vector3 m = movementGroup().GetFinalMovement();
    const engine::Vector3 position = owner->transform().position();
    float w = 0;
    // A frozen step skips the ray, so the base height and the last ground hit keep their earlier
    // values until gravity returns.
    if (gravityFreezeGroup().GravityFrozen()) {
        w = _overrideFallSpeed;
    } else {
        Actor* target = nullptr;
        if (const Actor_Enemy* enemy = _enemy.Get(); enemy && enemy->aggroed()) target = enemy->aggroTarget();
        const Actor_Movement* targetMover = target ? target->GetBehaviour<Actor_Movement>() : nullptr;
        const bool targetGrounded = targetMover != nullptr && targetMover->IsGrounded();
        const int groundMask = engine::LayerMask::GetMask("Ground");
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(position + engine::Vector3(0, kGroundRayStart, 0), {0, -1, 0}, hit,
                                     kGroundRayLength, groundMask)) {
            _groundHit = hit;
            _groundHit.collider = nullptr;  // a collider may not outlive the step; the rest is plain data
            _baseHeight = hit.point.y;
            if (target) {
                // Updated just while the target stands, so its jumps do not lift the hover. With
                // ground at 2 and the target last standing at 5, the base stays 5 even when the
                // target leaps to 7.
                if (targetGrounded) _aggroTargetHeight = target->transform().position().y;
                _baseHeight = std::max(_baseHeight, _aggroTargetHeight);
            }
        } else if (targetGrounded) {
            // With no ground below, a standing target supplies the base; otherwise the previous
            // one stays. `target` cannot be null here, since `targetGrounded` is true only when a
            // target's mover was found.
            _baseHeight = target->transform().position().y;
        }
        const float bob =
            std::clamp(_heightWiggleAmount * std::sin(_timer * _heightWiggleFrequency), -kMaxBob, kMaxBob);
        // Base 2, hover height 3 and bob 0.5 ask for 5.5; from a height of 5 that is 0.5 x 4 = 2
        // m/s.
        w = (_baseHeight + _floatHeight + bob - position.y) * kHeightGain;
    }
    // Stored ahead of the gate below, so the reported speed stays current even on steps that do
    // not move the body.
    _currentFallSpeed = w;
    if (_teleporting || !CanMove()) return;
    const float dt = engine::Time::fixedDeltaTime();
    controller->Move(engine::Vector3(m.x, w, m.z) * dt);
}

void Actor_MovementHover::Teleport(const engine::Vector3& newPosition, float downTime) {
    // A second routine would share the same flag and disabler, and the first to finish would
    // release them for both.
    if (_teleporting) return;
    if (!std::isfinite(newPosition.x) || !std::isfinite(newPosition.y) || !std::isfinite(newPosition.z) ||
        !Finite(downTime)) {
        engine::Log::Error(
            "Actor_MovementHover on \"{}\": a teleport to ({}, {}, {}) over {} s is not finite; "
            "it is ignored.",
            gameObject().name(), newPosition.x, newPosition.y, newPosition.z, downTime);
        return;
    }
    StartRoutine(TeleportRoutine(newPosition, downTime));
}

// The position is taken by value because the routine outlives the call; a reference could dangle
// after the first wait.
engine::Routine Actor_MovementHover::TeleportRoutine(engine::Vector3 newPosition, float downTime) {
    _teleporting = true;
    // Held for the whole blink, so the fixed step's collider rule keeps the body off meanwhile.
    _teleportDisabler = colliders().AddDisabler("Hover Teleport");
    if (engine::CharacterController* controller = _characterController.Get()) controller->SetEnabled(false);
    co_await engine::WaitSeconds{downTime * 0.5f};
    // Written to the transform rather than swept through Move, so obstacles between the two places
    // do not stop it.
    if (Actor* owner = actor()) owner->transform().SetPosition(newPosition);
    co_await engine::WaitSeconds{downTime * 0.5f};
    _teleportDisabler.reset();
    // Applies the collider rule at once instead of waiting for the next fixed step. Going through
    // the rule keeps the body off if the character died meanwhile or another disabler is held.
    UpdateColliderState();
    co_await engine::NextFrame{};
    _teleporting = false;
}
