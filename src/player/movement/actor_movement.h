#pragma once

#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/events/float_event.h"
#include "foundation/utility/disableable_value.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze_group.h"
#include "player/movement/movement_source_group.h"
#include "player/movement/rotation_source_group.h"

class Actor_HealthAndDeath;
class Actor_Debug;

// The behaviour that owns a character's movement, yaw and gravity-freeze request groups and turns
// their combined answer into motion at every fixed step: the velocity and the gravity state go to
// the character controller, and the body turns to the winning yaw. It also answers whether the
// character may jump or move and performs jumps.
//
// A character without a controller does not move or jump (one error says so), but still turns.
class Actor_Movement : public ActorBehaviour {
public:
    enum class MovementSpeedType : int32_t { Idle = 0, Walk = 1, Run = 2 };

    Actor_Movement();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCustomCharacterController(CustomCharacterController* controller);
    void SetGravity(float gravity);  // m/s^2, signed: negative pulls down

    // ---- Queries ----------------------------------------------------------------------------------
    CustomCharacterController* customCharacterController() const { return _customCharacterController.Get(); }
    float gravity() const { return _gravity; }
    MovementSourceGroup& movementGroup() { return _movementGroup; }
    GravityFreezeGroup& gravityFreezeGroup() { return _gravityFreezeGroup; }
    const GravityFreezeGroup& gravityFreezeGroup() const { return _gravityFreezeGroup; }
    RotationSourceGroup& yawRotationGroup() { return _yawRotationGroup; }
    float targetYawAngle() const { return _targetYawAngle; }    // degrees: the winner of the last step
    float currentYawAngle() const { return _currentYawAngle; }  // degrees, never wrapped (may pass 360)
    MovementSpeedType movementSpeedType() const { return _movementSpeedType; }
    Corvo::Common::Utility::FloatEvent& alignYawInputEvent() { return _alignYawInputEvent; }
    // The body's colliders: on at every fixed step unless some party holds a disabler here (a
    // teleport, a traversal move) for as long as its effect lasts.
    Corvo::Common::Utility::DisableableValue& colliders() { return _colliders; }
    bool collidersEnabled() const { return _colliders.enabled(); }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // hands the gravity to the controller
    void AssignActorReferences(Actor* newActor) override;  // caches the siblings that gate jumps
    void UpdateBehaviour() override;                       // the position line of the debug text
    void FixedUpdateBehaviour() override;                  // colliders, movement, then yaw

    // ---- Operations for other behaviours ----------------------------------------------------------
    virtual bool IsGrounded() const;        // the controller's grounded flag; false without one
    virtual bool TryJump(float jumpPower);  // Jump when CanJump; whether it jumped
    virtual void Jump(float jumpPower);     // upward speed in m/s, ungated
    virtual void SetMovementSpeedType(MovementSpeedType newMovementSpeedType);  // set by movement control
    virtual void AlignInputYaw(float yawRotation);  // degrees; raises alignYawInputEvent

    static const Gate kJumpGate;  // the states that refuse a jump
    static const Gate kMoveGate;  // the states that stop lateral movement

protected:
    // Steps of the fixed step, in order.
    // Off while a disabler is held or for a dead character destroyed on death, else on.
    virtual void UpdateColliderState();
    virtual void ApplyFinalMovement();  // combined velocity and gravity state to the controller
    virtual void ApplyYawRotation();    // damped (or snapped) turn toward the winning yaw

    // Gates.
    virtual bool CanJump() const;  // coyote window, jump spacing, slope, freeze and busy siblings
    virtual bool CanMove() const;  // false while dead

    // The controller, or null after one error naming the actor (one per missing controller).
    CustomCharacterController* Controller() const;

    // For movers on another controller, whose initialisation skips the custom controller's.
    void InitializeYaw();  // the facing the body was placed with becomes the current and target yaw
    Actor_HealthAndDeath* healthAndDeath() const;  // the cached sibling, or none

private:
    engine::Ref<CustomCharacterController> _customCharacterController;  // authored
    float _gravity = -9.81f;      // m/s^2 handed to the controller; negative pulls down
    float _currentYawAngle = 0;   // degrees the body faces now; unwrapped
    float _yawAngleVelocity = 0;  // degrees per second: the damped turn's state

    // Siblings, cached by AssignActorReferences; each may be none (then it never blocks).
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_Debug> _debug;

    MovementSourceGroup _movementGroup;
    GravityFreezeGroup _gravityFreezeGroup;
    RotationSourceGroup _yawRotationGroup;
    Corvo::Common::Utility::DisableableValue _colliders;
    float _targetYawAngle = 0;  // degrees
    MovementSpeedType _movementSpeedType = MovementSpeedType::Idle;
    Corvo::Common::Utility::FloatEvent _alignYawInputEvent;
    mutable engine::LogOnce _noController;  // the missing controller was reported
};
