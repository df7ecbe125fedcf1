/*
 * Turns the movement, gravity-freeze and yaw requests gathered in groups into one result per fixed
 * step. Velocity, gravity, jumps and collider state go to the character controller, while yaw is
 * written straight to the actor's transform. Jumps do not wait for the fixed step: TryJump checks
 * the gates and passes the jump on at once. Without a controller the body can still turn, but the
 * other operations do nothing.
 */
#include "player/movement/actor_movement.h"

#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "combat/damage/actor_health_and_death.h"
#include "devtools/actor_debug.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/movement/custom_character_controller.h"

namespace {

constexpr float kCoyoteSeconds = 0.15f;       // a jump is still allowed this long after leaving the ground
constexpr float kJumpSpacingSeconds = 0.25f;  // no second jump sooner than this
constexpr float kSnapSmoothing = 1e-4f;       // hundredths of a second; at or below it the turn snaps

}  // namespace

Actor_Movement::Actor_Movement() = default;

// ---- authoring -----------------------------------------------------------------------------------

void Actor_Movement::SetCustomCharacterController(CustomCharacterController* controller) {
    _customCharacterController = controller;
    // Rearms the missing-controller report, so losing the new controller is reported as well.
    _noController.Reset();
}

void Actor_Movement::SetGravity(float gravity) {
    // The stored value is handed to the controller at each unfrozen fixed step, so a NaN or
    // infinity is refused here and the old gravity stays.
    if (!std::isfinite(gravity)) {
        engine::Log::Error("Actor_Movement on \"{}\": the gravity {} is not finite; it keeps {}.",
                           gameObject().name(), gravity, _gravity);
        return;
    }
    _gravity = gravity;
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_Movement::InitializeBehaviour(Actor* newActor) {
    // The base call comes first because InitializeYaw reads the facing through actor().
    ActorBehaviour::InitializeBehaviour(newActor);
    InitializeYaw();
    if (CustomCharacterController* controller = Controller()) controller->SetGravity(_gravity);
}

void Actor_Movement::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _debug = GetBehaviour<Actor_Debug>();
}

void Actor_Movement::UpdateBehaviour() {
    Actor_Debug* debug = _debug.Get();
    Actor* owner = actor();
    if (debug == nullptr || owner == nullptr) return;
    const engine::Vector3 position = owner->transform().position();
    char line[128];  // formatted on the stack: the debug text costs no allocation per frame
    // format_to_n writes at most 128 characters and adds no terminating null, yet its size is the
    // full untruncated length.
    const auto written = fmt::format_to_n(line, sizeof line, "Current Position: ({:.2f}, {:.2f}, {:.2f})",
                                          position.x, position.y, position.z);
    // Hence the clamp: a 140-character result is shown as its first 128, not read past the buffer.
    debug->DisplayText(std::string_view(line, written.size < sizeof line ? written.size : sizeof line));
}

void Actor_Movement::FixedUpdateBehaviour() {
    UpdateColliderState();
    ApplyFinalMovement();
    ApplyYawRotation();
}

void Actor_Movement::InitializeYaw() {
    // The body keeps the facing it was placed with until a yaw request says otherwise.
    if (Actor* owner = actor()) _currentYawAngle = engine::math::YawOf(owner->transform().forward());
    _targetYawAngle = _currentYawAngle;
}

Actor_HealthAndDeath* Actor_Movement::healthAndDeath() const {
    return _healthAndDeath.Get();
}

// ---- operations ----------------------------------------------------------------------------------

bool Actor_Movement::IsGrounded() const {
    const CustomCharacterController* controller = Controller();
    return controller != nullptr && controller->grounded();
}

bool Actor_Movement::TryJump(float jumpPower) {
    if (!CanJump()) return false;
    Jump(jumpPower);
    return true;
}

// Passes the jump on without asking CanJump; callers that must respect the jump rules use TryJump.
void Actor_Movement::Jump(float jumpPower) {
    if (CustomCharacterController* controller = Controller()) controller->Jump(jumpPower);
}

void Actor_Movement::SetMovementSpeedType(MovementSpeedType newMovementSpeedType) {
    _movementSpeedType = newMovementSpeedType;
}

// Only tells the listeners of the event; the body's own yaw is not touched here.
void Actor_Movement::AlignInputYaw(float yawRotation) {
    _alignYawInputEvent.Invoke(yawRotation);
}

// ---- fixed step ----------------------------------------------------------------------------------

void Actor_Movement::UpdateColliderState() {
    CustomCharacterController* controller = Controller();
    if (controller == nullptr) return;
    // Death alone keeps the colliders on; they go off only if the actor is also destroyed on
    // dying. The choice is made anew each step, so they return once no reason is left.
    const Actor_HealthAndDeath* health = _healthAndDeath.Get();
    if (_colliders.disabled() || (health && health->dead() && health->destroyOnDie()))
        controller->DisableColliders();
    else
        controller->EnableColliders();
}

void Actor_Movement::ApplyFinalMovement() {
    CustomCharacterController* controller = Controller();
    if (controller == nullptr) return;
    const engine::Vector3 m = _movementGroup.GetFinalMovement();
    // Gravity is set again each step, so the end of a freeze restores _gravity without anyone
    // saving it. While frozen, a final movement of (1, 2, 0) gives fall speed 2 and, if CanMove
    // agrees, lateral velocity (1, 0).
    if (_gravityFreezeGroup.GravityFrozen()) {
        controller->SetGravity(0);
        controller->SetFallSpeed(m.y);
    } else {
        // The requests' vertical part only counts while gravity is frozen.
        controller->SetGravity(_gravity);
    }
    // Only lateral motion is gated, so a dead character still falls. Zero is written rather than
    // the call skipped, so that the last step's speed is not left in place.
    if (CanMove())
        controller->SetLateralVelocity(m.x, m.z);
    else
        controller->SetLateralVelocity(0, 0);
}

void Actor_Movement::ApplyYawRotation() {
    const float smoothing = _yawRotationGroup.GetFinalSmoothing();
    const float target = _yawRotationGroup.GetFinalRotation();
    _targetYawAngle = target;
    // Snapping also keeps a zero smooth time out of SmoothDampAngle. Above the threshold, a
    // smoothing of 20 means a smooth time of 0.2 seconds.
    if (smoothing <= kSnapSmoothing) {
        _currentYawAngle = target;
    } else {
        // Toward the nearest equivalent of the target, so 350 -> 10 turns 20 degrees and ends at 370.
        _currentYawAngle = engine::math::SmoothDampAngle(
            _currentYawAngle, target, _yawAngleVelocity, smoothing / 100.0f,
            std::numeric_limits<float>::infinity(), engine::Time::fixedDeltaTime());
    }
    // Written each fixed step, so a rotation set on the actor's transform elsewhere lasts only
    // until the next one.
    if (Actor* owner = actor()) owner->transform().SetRotation(engine::math::YawRotation(_currentYawAngle));
}

// ---- gates ---------------------------------------------------------------------------------------

// Besides the controller's own rules (the coyote window, the spacing, slopes) and frozen gravity.
constinit const Gate Actor_Movement::kJumpGate = [] {
    using enum GateState;
    // constinit demands a constant expression, so the gate is ready before any dynamic
    // initialisation runs and cannot depend on run-time values.
    return Gate(
        {Attacking, Shooting, InTrance, Boogieing, HoldingCart, SelectionWheelOpen, DoingAnythingWithHeavy});
}();
constinit const Gate Actor_Movement::kMoveGate{{GateState::Dead}};

bool Actor_Movement::CanJump() const {
    const CustomCharacterController* controller = Controller();
    if (controller == nullptr) return false;
    // 0.1 seconds after walking off an edge a jump is still allowed; after 0.2 it is not.
    if (engine::TimeExceeds(controller->timeSinceGrounded(), kCoyoteSeconds)) return false;
    // The coyote window is still open just after take-off: 0.1 seconds into a jump the test above
    // passes, and this one refuses the second jump.
    if (!engine::TimeReached(controller->timeSinceJump(), kJumpSpacingSeconds)) return false;
    if (controller->onSlope()) return false;
    if (_gravityFreezeGroup.GravityFrozen()) return false;
    return GateAllows(kJumpGate);
}

bool Actor_Movement::CanMove() const {
    return GateAllows(kMoveGate);
}

// The single way to the controller: it may be unassigned or already destroyed, so callers must
// test for null, and the report is made here rather than at each call.
CustomCharacterController* Actor_Movement::Controller() const {
    CustomCharacterController* controller = _customCharacterController.Get();
    if (controller == nullptr)
        _noController.Error(
            "Actor_Movement on \"{}\" has no character controller (none was assigned, or it was destroyed): "
            "the character neither moves nor jumps. Assign its CustomCharacterController.",
            gameObject().name());
    return controller;
}
