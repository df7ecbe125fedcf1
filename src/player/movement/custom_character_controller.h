#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "world/movers/moving_platform.h"

namespace engine {
class CapsuleCollider;
class Collider;
class Rigidbody;
}  // namespace engine

// Moves a character's body through the physics world at every fixed step: probes the ground under
// the capsule with sphere sweeps, decides grounded and too-steep ground, steps up small ledges and
// snaps down when walking downhill, slips the body off edges it would hang on, stops upward motion
// at a ceiling, carries the body with a moving platform and finally sets the body's velocity.
//
// It does not decide where the character goes: the mover writes the lateral velocity, the gravity
// and, while gravity is frozen, the vertical speed. The character's origin is at its feet; the
// capsule's height h and radius r size every probe.
//
// The platform calls its fixed step separately from the actor's behaviours; nothing relies on the
// order of the two within a step.
class CustomCharacterController : public engine::Component {
public:
    // Payload-less notifications for animation, sound and the movement control.
    class ControllerEvent : public Corvo::Common::Utility::SecureEvent<> {};

    CustomCharacterController();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRigidbody(engine::Rigidbody* rigidbody);  // the body moved by its velocity
    void SetCapsuleCollider(engine::CapsuleCollider* capsuleCollider);
    void SetGroundedStepHeight(float metres);  // highest ledge stepped onto while grounded
    void SetInAirStepHeight(float metres);     // the same while airborne

    // ---- Commands (the mover and traversal) -------------------------------------------------------
    void SetLateralVelocity(float x, float z);  // m/s
    void SetFallSpeed(float fallSpeed);         // m/s, upward positive
    void SetGravity(float gravity);             // m/s^2, signed; -0.01 or less counts as gravity on
    void Jump(float power);                     // upward speed in m/s at once; drops a queued jump
    void QueueJump(float power);                // jump on landing if it lands within 0.25 s
    void EnableColliders();                     // dynamic body, capsule on
    void DisableColliders();                    // kinematic body, capsule off
    void EnableSnapToGround();
    void DisableSnapToGround();

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Rigidbody* rigidbody() const;  // the body it moves, or none
    bool grounded() const { return _grounded; }
    bool onSlope() const { return _onSlope; }  // only steep ground, no walkable ground, under the body
    float fallSpeed() const { return _velocity.y; }
    const engine::Vector3& velocity() const { return _velocity; }  // own velocity, platform excluded
    float gravity() const { return _gravity; }
    bool snapToGround() const { return _snapToGround; }
    const engine::Vector3& groundNormal() const { return _groundNormal; }       // first walkable ground hit
    engine::Collider* groundedObject() const { return _groundedObject.Get(); }  // last grounding collider
    float timeSinceGrounded() const { return _timeSinceGrounded; }              // seconds, capped at 10
    float timeSinceJump() const { return _timeSinceJump; }                      // seconds, capped at 10
    float timeSinceSlip() const { return _timeSinceSlip; }                      // seconds, capped at 10
    bool headBumped() const { return _headBumped; }  // a ceiling was hit since the last grounding
    MovingPlatform* currentMovingPlatform() const { return _currentMovingPlatform.Get(); }
    const engine::Vector3& movingPlatformVelocity() const { return _movingPlatformVelocity; }  // m/s
    ControllerEvent& jumpEvent() { return _jumpEvent; }
    ControllerEvent& smallLandEvent() { return _smallLandEvent; }
    ControllerEvent& bigLandEvent() { return _bigLandEvent; }  // landed falling faster than 6 m/s
    ControllerEvent& headBumpEvent() { return _headBumpEvent; }

private:
    // A walkable ground hit, kept from one step to the next.
    struct GroundHit {
        engine::Vector3 point{0, 0, 0};
        engine::Vector3 normal{0, 1, 0};
        engine::Ref<engine::Collider> collider;
    };

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Steps of the fixed step.
    void GroundProbe(const engine::Vector3& body);
    void SnapAndStep(const engine::Vector3& predicted);
    void EdgeSlip(const engine::Vector3& stepStart);
    void HeadBump(const engine::Vector3& body);
    void ApplyVelocity(const engine::Vector3& body, float dt);

    // Sphere sweep into _hits, the body's own colliders left out, nearest first.
    void Sweep(const engine::Vector3& origin, float radius, const engine::Vector3& direction, float distance,
               int layerMask);
    const engine::RaycastHit* ConfirmGround(const engine::Vector3& origin);  // nearest real surface below
    bool Ready();  // body and capsule present; else one error until they are assigned again
    bool GravityOn() const { return _gravity <= -0.01f; }
    float CapsuleHeight() const;
    float CapsuleRadius() const;
    bool Finite(float value, uint8_t setterBit, const char* what);

    engine::Ref<engine::Rigidbody> _rigidbody;              // authored
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;  // authored
    float _groundedStepHeight = 0.3f;                       // metres, authored
    float _inAirStepHeight = 0.1f;                          // metres, authored
    float _gravity = 0;                                     // m/s^2, written by the mover
    engine::Vector3 _velocity{0, 0, 0};  // x, z: lateral, set by the mover; y: integrated here
    bool _grounded = false;
    bool _previousGrounded = false;
    bool _onSlope = false;
    bool _jumpQueued = false;
    float _queuedJumpPower = 0;       // m/s
    float _timeSinceJumpQueued = 10;  // seconds
    bool _snapToGround = true;
    GroundHit _groundedHit;
    // The timers start at their cap, "long ago": a new character is not mid-jump or mid-slip.
    float _timeSinceSlip = 10;  // seconds
    float _slideAngle = 60;     // degrees from up: steeper ground is a slope
    bool _headBumped = false;
    engine::Vector3 _groundNormal{0, 1, 0};
    engine::Ref<engine::Collider> _groundedObject;
    float _timeSinceGrounded = 10;  // seconds
    float _timeSinceJump = 10;      // seconds
    engine::Ref<MovingPlatform> _currentMovingPlatform;
    engine::Vector3 _movingPlatformVelocity{0, 0, 0};
    ControllerEvent _jumpEvent, _smallLandEvent, _bigLandEvent, _headBumpEvent;

    int _probeMask = 0;                        // "Ground" and "Actor"
    int _groundMask = 0;                       // "Ground"
    std::vector<engine::RaycastHit> _hits;     // one sweep's hits; storage reused every step
    std::vector<engine::RaycastHit> _rayHits;  // the confirming ray's hits; storage reused
    uint8_t _badInput = 0;                     // setters whose last value was not finite (one error per run)
    engine::LogOnce _notReady;                 // the missing body or capsule was reported
};
