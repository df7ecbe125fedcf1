#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "foundation/events/float_event.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/movement_source_group.h"
#include "player/movement/rotation_source.h"
#include "player/movement/rotation_source_group.h"

namespace engine {
class CharacterController;
}
class Actor_HealthAndDeath;

// The older mover, on the platform's capsule controller. Gravity is its own Override request in the
// vertical group; grounding is a sphere cast under the body, the ground normal the mean of four rays;
// ground steeper than the slide angle starts a hill slide. Jumps are only possible from the ground.
// At every fixed step the controller moves by the lateral and vertical sums and the body turns
// toward the winning yaw at a rate: the yaw requests' smoothing is read here as a rate per second
// (the fraction of the remaining angle turned per second), not as the newer mover's smoothing time.
//
// The character's origin is at its feet: the probes start 1 m above it.
class Actor_MovementOld : public ActorBehaviour {
public:
    enum class MovementSpeedType : int32_t { Idle = 0, Walk = 1, Run = 2, Sprint = 3 };
    using MoverEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kTimerCap = 100;             // seconds: every timer stops here
    static constexpr float kTerminalFallSpeed = 80;     // m/s
    static constexpr float kHardLandingSpeed = 8;       // m/s of fall from which a landing is announced
    static constexpr float kHardLandingAirTime = 0.5f;  // seconds in the air, likewise
    static constexpr float kGroundPressSpeed = -20;     // m/s: holds the body on the ground
    static constexpr float kLeaveGroundSpeed = -1;      // m/s: walking off an edge starts from here
    static constexpr float kMaxSlideSpeed = 10;         // m/s

    Actor_MovementOld();
    ~Actor_MovementOld() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCharacterController(engine::CharacterController* controller);
    void SetGravity(float metresPerSecondSquared) { _gravity = metresPerSecondSquared; }  // magnitude
    void SetSlideAngle(float degrees) { _slideAngle = degrees; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // the gravity request joins the vertical group
    void AssignActorReferences(Actor* newActor) override;  // health and transformation
    void UpdateBehaviour() override;                       // gravity, ground normal, slide, debug text
    void FixedUpdateBehaviour() override;                  // moves the controller, then turns the body

    // ---- Operations for other behaviours ----------------------------------------------------------
    virtual bool CheckGrounded();           // sphere cast under the body; stores the hit
    virtual void UpdateGroundNormal();      // groundNormal from the four rays
    virtual bool CanJump() const;           // grounded, gravity in force, nothing holding the player
    virtual bool CanMove() const;           // false during a cutscene
    static const Gate kJumpGate;            // the states that refuse a jump
    static const Gate kMoveGate;            // the states that stop its movement
    virtual void Jump(float jumpPower);     // m/s, ungated; raises jumpEvent
    virtual void ApplyFinalMovement();      // lateral + vertical sums over the fixed step
    virtual void ApplyYawRotation();        // rate-based turn toward the winning yaw
    virtual void TryJump(float jumpPower);  // Jump when CanJump
    void SetMovementSpeedType(MovementSpeedType type) { movementSpeedType = type; }
    void SetFallSpeed(float verticalSpeed);  // m/s, upward positive: the gravity request's y
    void AlignInputYaw(float angle);         // degrees; raises alignInputYawEvent

    // ---- Queries ----------------------------------------------------------------------------------
    bool IsGrounded() const;  // the controller's grounded flag; false without one
    engine::CharacterController* characterController() const;
    float slideAngle() const { return _slideAngle; }
    float slideRotationAngle() const { return _slideRotation ? _slideRotation->rotation() : 0.0f; }
    float gravity() const { return _gravity; }
    float fallSpeed() const { return _gravityMovement ? _gravityMovement->movement().y : 0.0f; }
    const MovementSource* gravityMovement() const { return _gravityMovement.get(); }
    const MovementSource* slideMovement() const { return _slideMovement.get(); }
    float slideSpeed() const { return _slideSpeed; }
    float currentYawAngle() const { return _currentYawAngle; }  // degrees, unwrapped
    bool grounded() const { return _grounded; }                 // of the last frame's cast
    bool sliding() const { return _sliding; }
    float timeSinceLand() const { return _timeSinceLand; }
    float timeSinceJump() const { return _timeSinceJump; }
    float timeSinceLeaveGround() const { return _timeSinceLeaveGround; }
    float targetYawAngle() const { return _targetYawAngle; }
    const engine::Vector3& groundNormal() const { return _groundNormal; }  // mean, not renormalised
    MovementSourceGroup& lateralMovementGroup() { return _lateralMovementGroup; }
    MovementSourceGroup& verticalMovementGroup() { return _verticalMovementGroup; }
    RotationSourceGroup& yawRotationGroup() { return _yawRotationGroup; }
    MoverEvent& jumpEvent() { return _jumpEvent; }
    MoverEvent& landEvent() { return _landEvent; }
    Corvo::Common::Utility::FloatEvent& alignInputYawEvent() { return _alignInputYawEvent; }

    MovementSpeedType movementSpeedType = MovementSpeedType::Idle;  // written by its controls

private:
    void CalculateGravity(float dt);
    void UpdateSlide(float dt);
    void StartSliding();
    void StopSliding();
    void DebugText();
    // The nearest hit of `_hits` that is not the actor's own; none when every hit is.
    const engine::RaycastHit* FirstForeignHit() const;
    engine::Vector3 DownhillOn(const engine::Vector3& normal) const;  // down projected onto a plane

    engine::Ref<engine::CharacterController> _characterController;  // authored
    float _gravity = 20;                                            // m/s^2, magnitude (authored)
    float _slideAngle = 50;                                         // degrees from up (authored)
    std::unique_ptr<MovementSource> _gravityMovement;               // "Gravity", Override, vertical group
    std::unique_ptr<MovementSource> _slideMovement;                 // "Hill slide" while sliding
    std::unique_ptr<RotationSource> _slideRotation;                 // "Sliding" while sliding
    float _currentYawAngle = 0;                                     // degrees
    float _slideSpeed = 0;                                          // m/s
    float _timeSinceSlide = 0;        // seconds off steep ground while sliding, capped
    float _extraSlideTimer = 0;       // seconds, likewise
    bool _doubleJumped = false;       // true from the start of each frame until the ground clears it
    engine::RaycastHit _groundedHit;  // of the last grounding cast; its collider only for the frame
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    bool _grounded = false;
    bool _sliding = false;
    // Start "long ago": a new character is not landing, jumping or leaving the ground.
    float _timeSinceLand = kTimerCap;
    float _timeSinceJump = kTimerCap;
    float _timeSinceLeaveGround = 0;
    MovementSourceGroup _lateralMovementGroup;
    MovementSourceGroup _verticalMovementGroup;
    RotationSourceGroup _yawRotationGroup;
    float _targetYawAngle = 0;  // degrees
    engine::Vector3 _groundNormal{0, 1, 0};
    MoverEvent _jumpEvent;
    MoverEvent _landEvent;
    Corvo::Common::Utility::FloatEvent _alignInputYawEvent;
    std::vector<engine::RaycastHit> _hits;  // one query's hits; storage reused every frame
    mutable engine::LogOnce _noController;  // the missing controller was reported
};
