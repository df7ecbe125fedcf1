/*
 * Integrates its own fall speed and hands the capsule controller one displacement per fixed step:
 * the movement requests give x and z, the fall speed gives y. A jump merely writes that speed and
 * restarts a timer, so it takes effect at the next ApplyFinalMovement. There gravity and the slope
 * flag are settled before the fall speed, which depends on both.
 */
#include "player/movement/actor_movement_simple.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/math.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"

namespace {

constexpr float kTerminalFallSpeed = 80.0f;  // m/s
constexpr float kJumpGroundedGrace = 0.1f;  // seconds after a jump in which the ground does not hold the body
constexpr float kMaxTimeSinceJump = 10.0f;  // seconds
constexpr float kSlopeDegrees = 45.0f;

}  // namespace

Actor_MovementSimple::Actor_MovementSimple() {
    SetGravity(9.81f);  // a magnitude for this mover
}

void Actor_MovementSimple::SetCharacterController(engine::CharacterController* controller) {
    _characterController = controller;
    _noPlatformController.Reset();
}

void Actor_MovementSimple::SetCharacterControllerEvents(CharControlEvents_Actor* events) {
    _characterControllerEvents = events;
}

void Actor_MovementSimple::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    InitializeYaw();
    _currentGravity = GravityMagnitude();
}

float Actor_MovementSimple::GravityMagnitude() const {
    const float g = gravity();
    if (g >= 0) {
        _negativeGravity.Reset();
        return g;
    }
    // The float's bit pattern serves as the integer key, so the report is tied to this exact
    // value.
    _negativeGravity.For(std::bit_cast<int32_t>(g))
        .Error(
            "Actor_MovementSimple on \"{}\": the gravity {} is negative, but this mover reads it as a "
            "magnitude pulling down; {} is used.",
            gameObject().name(), g, -g);
    return -g;
}

engine::CharacterController* Actor_MovementSimple::PlatformController() const {
    engine::CharacterController* controller = _characterController.Get();
    if (controller == nullptr)
        _noPlatformController.Error(
            "Actor_MovementSimple on \"{}\" has no character controller: the character does not move. "
            "Assign its platform CharacterController.",
            gameObject().name());
    return controller;
}

// Reads the reference directly instead of through PlatformController, so asking without a
// controller answers false and logs nothing.
bool Actor_MovementSimple::IsGrounded() const {
    const engine::CharacterController* controller = _characterController.Get();
    return controller != nullptr && controller->isGrounded();
}

// During a freeze ApplyFinalMovement overwrites the fall speed, so a jump's speed would be lost.
bool Actor_MovementSimple::CanJump() const {
    return IsGrounded() && !gravityFreezeGroup().GravityFrozen();
}

// Replaces the fall speed rather than adding to it: a jump of 8 while falling at 5 m/s leaves at
// 8, not 3. CanJump is not consulted here.
void Actor_MovementSimple::Jump(float jumpPower) {
    _currentFallSpeed = jumpPower;
    _timeSinceJump = 0;
    _jumpEvent.Invoke();
}

void Actor_MovementSimple::CheckOnSlope() {
    _onSlope = false;
    const CharControlEvents_Actor* events = _characterControllerEvents.Get();
    if (!IsGrounded() || events == nullptr) return;
    const engine::Vector3 normal = events->hitNormal();
    const float length = glm::length(normal);
    if (length <= 1e-5f) return;  // nothing recorded yet
    // The cosine is the normal's share of up: (0.8, 0.6, 0) gives about 53 degrees and counts as a
    // slope, (0.6, 0.8, 0) about 37 and does not. The clamp keeps rounding from pushing acos out
    // of its domain.
    const float cosine = std::clamp(normal.y / length, -1.0f, 1.0f);
    _onSlope = glm::degrees(std::acos(cosine)) > kSlopeDegrees;
}

void Actor_MovementSimple::UpdateColliderState() {
    engine::CharacterController* controller = PlatformController();
    if (controller == nullptr) return;
    const Actor_HealthAndDeath* health = healthAndDeath();
    const bool off = colliders().disabled() || (health && health->dead() && health->destroyOnDie());
    controller->SetEnabled(!off);
}

void Actor_MovementSimple::ApplyFinalMovement() {
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vector3 m = movementGroup().GetFinalMovement();
    if (gravityFreezeGroup().GravityFrozen()) {
        _currentFallSpeed = m.y;
        _currentGravity = 0;
    } else {
        _currentGravity = GravityMagnitude();
    }
    CheckOnSlope();
    engine::CharacterController* controller = PlatformController();
    // Switched off (a body about to be removed after its death): it stays where it lies.
    if (controller != nullptr && controller->isActiveAndEnabled()) {
        // The controller can still report ground just after a jump, and the push would then erase
        // the upward speed; the grace time prevents that. On a steep slope the speed keeps
        // building instead. With gravity 9.81 and a 0.02 s step, a jump of 8 m/s drops to about
        // 7.8 in its first step.
        if (controller->isGrounded() && _timeSinceJump > kJumpGroundedGrace && !_onSlope)
            _currentFallSpeed = -_currentGravity;  // a steady push into the ground
        else
            _currentFallSpeed =
                engine::math::MoveTowards(_currentFallSpeed, -kTerminalFallSpeed, dt * _currentGravity);
        // Only the sideways part is held back; a character that may not move still falls.
        const bool move = CanMove();
        controller->Move({move ? m.x * dt : 0.0f, _currentFallSpeed * dt, move ? m.z * dt : 0.0f});
    }
    _timeSinceJump = std::min(_timeSinceJump + dt, kMaxTimeSinceJump);
}
