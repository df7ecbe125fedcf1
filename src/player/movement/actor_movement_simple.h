#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "foundation/events/secure_event.h"
#include "player/movement/actor_movement.h"
#include "player/movement/char_control_events_actor.h"

// A walking mover on the platform's capsule controller, for characters that need no stepping,
// snapping or edge slips (enemies, critters). It keeps the mover's request groups, fixed-step order
// and yaw rule, but falls under its own gravity: `gravity()` is read here as a positive magnitude
// pulling down, with a terminal fall speed of 80 m/s.
class Actor_MovementSimple : public Actor_Movement {
public:
    using JumpEvent = Corvo::Common::Utility::SecureEvent<>;

    Actor_MovementSimple();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCharacterController(engine::CharacterController* controller);
    void SetCharacterControllerEvents(CharControlEvents_Actor* events);  // may be none: no slope test

    // ---- Queries ----------------------------------------------------------------------------------
    engine::CharacterController* characterController() const { return _characterController.Get(); }
    bool onSlope() const { return _onSlope; }                     // of the last fixed step
    float currentGravity() const { return _currentGravity; }      // m/s^2 in force; 0 while frozen
    float currentFallSpeed() const { return _currentFallSpeed; }  // m/s, upward positive
    float timeSinceJump() const { return _timeSinceJump; }        // seconds, capped at 10
    JumpEvent& jumpEvent() { return _jumpEvent; }

    // ---- Behaviour calls and operations -----------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // the facing and the gravity; no custom controller
    bool IsGrounded() const override;                    // the platform controller's flag
    void Jump(float jumpPower) override;                 // upward speed in m/s; raises jumpEvent
    virtual void
    CheckOnSlope();  // onSlope: grounded on ground steeper than 45 degrees, by the recorded normal

protected:
    void UpdateColliderState() override;  // off while a disabler is held or dead and destroyed on death
    void ApplyFinalMovement() override;
    bool CanJump() const override;  // grounded and gravity not frozen

    // The controller, or null after one error naming the character.
    engine::CharacterController* PlatformController() const;
    float GravityMagnitude() const;  // gravity(); a negative one is reported and taken as its magnitude
    // For a mover that replaces the fall: gravity and fall speed both 0, and the slope flag.
    void ClearFall() {
        _currentGravity = 0;
        _currentFallSpeed = 0;
    }
    void SetOnSlope(bool onSlope) { _onSlope = onSlope; }

private:
    engine::Ref<engine::CharacterController> _characterController;    // authored
    engine::Ref<CharControlEvents_Actor> _characterControllerEvents;  // authored; may be none
    float _currentGravity = 0;                                        // m/s^2, magnitude
    float _currentFallSpeed = 0;                                      // m/s, upward positive
    float _timeSinceJump = 10;                                        // seconds, capped at 10
    bool _onSlope = false;
    JumpEvent _jumpEvent;
    mutable engine::LogOnce _noPlatformController;
    mutable engine::LogOnce _negativeGravity;
};
