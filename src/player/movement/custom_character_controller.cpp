#include "player/movement/custom_character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "world/movers/moving_platform.h"

namespace {

using engine::Vector3;

constexpr float kProbeGapSeconds = 0.25f;    // no ground probing this soon after a jump
constexpr float kJumpBufferSeconds = 0.25f;  // a queued jump waits this long for the ground
constexpr float kSlipSnapPause = 0.5f;       // no snapping or stepping this soon after an edge slip
constexpr float kTimerCap = 10.0f;           // seconds; a timer at the cap means "this long or more"
constexpr float kGroundedRange = 1.5f;       // metres above or below the body for a hit to ground it
constexpr float kBigLandSpeed = -6.0f;       // m/s: landing faster than this is a big landing
constexpr float kHoldDistance = 0.02f;       // metres above the ground hit that still count as standing
constexpr float kHoldPull = -3.0f;           // m/s toward the ground while hovering above it
constexpr float kHeadBumpSpeed = -3.0f;      // m/s after the head hits a ceiling
constexpr float kProbeReach = 0.1f;          // metres the ground and snap probes reach below the feet
constexpr float kStepLookAhead = 0.2f;       // metres ahead of the predicted position for stepping
constexpr float kSlipMargin = 0.05f;         // metres beyond the radius an edge still holds the body
constexpr float kSlipPush = 0.1f;            // metres the body moves off an edge
constexpr float kConfirmRayRise = 0.1f;      // metres above a step hit the confirming ray starts
constexpr float kConfirmRayLength = 0.2f;

// Degrees between a hit's normal and world up.
float SlopeAngle(const Vector3& normal) {
    const float length = glm::length(normal);
    if (length <= 0) return 90.0f;
    return std::acos(std::clamp(normal.y / length, -1.0f, 1.0f)) * engine::math::kRad2Deg;
}

void Advance(float& timer, float dt) {
    timer = std::min(timer + dt, kTimerCap);
}

}  // namespace

CustomCharacterController::CustomCharacterController() {
    _hits.reserve(16);  // a handful of colliders under one character; sweeps refill this storage
    _rayHits.reserve(4);
}

// ---- authoring -----------------------------------------------------------------------------------

void CustomCharacterController::SetRigidbody(engine::Rigidbody* rigidbody) {
    _rigidbody = rigidbody;
    _notReady.Reset();
}

void CustomCharacterController::SetCapsuleCollider(engine::CapsuleCollider* capsuleCollider) {
    _capsuleCollider = capsuleCollider;
    _notReady.Reset();
}

void CustomCharacterController::SetGroundedStepHeight(float metres) {
    if (Finite(metres, 1 << 4, "grounded step height")) _groundedStepHeight = metres;
}

void CustomCharacterController::SetInAirStepHeight(float metres) {
    if (Finite(metres, 1 << 5, "in-air step height")) _inAirStepHeight = metres;
}

// ---- commands ------------------------------------------------------------------------------------

void CustomCharacterController::SetLateralVelocity(float x, float z) {
    // A NaN here would reach the body's position and lose the character for good: it stops instead.
    if (!Finite(x + z, 1 << 0, "lateral velocity")) {
        x = 0;
        z = 0;
    }
    _velocity.x = x;
    _velocity.z = z;
}

void CustomCharacterController::SetFallSpeed(float fallSpeed) {
    _velocity.y = Finite(fallSpeed, 1 << 1, "fall speed") ? fallSpeed : 0.0f;
}

void CustomCharacterController::SetGravity(float gravity) {
    if (Finite(gravity, 1 << 2, "gravity")) _gravity = gravity;
}

void CustomCharacterController::Jump(float power) {
    if (!Finite(power, 1 << 3, "jump power")) return;
    _velocity.y = power;
    _grounded = false;
    _previousGrounded = false;
    _timeSinceJump = 0;
    _jumpQueued = false;
    _jumpEvent.Invoke();
}

void CustomCharacterController::QueueJump(float power) {
    if (!Finite(power, 1 << 3, "jump power")) return;
    _queuedJumpPower = power;
    _jumpQueued = true;
    _timeSinceJumpQueued = 0;
}

engine::Rigidbody* CustomCharacterController::rigidbody() const {
    return _rigidbody.Get();
}

void CustomCharacterController::EnableColliders() {
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(false);
    if (engine::CapsuleCollider* capsule = _capsuleCollider.Get()) capsule->SetEnabled(true);
}

void CustomCharacterController::DisableColliders() {
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
    if (engine::CapsuleCollider* capsule = _capsuleCollider.Get()) capsule->SetEnabled(false);
}

void CustomCharacterController::EnableSnapToGround() {
    _snapToGround = true;
}

void CustomCharacterController::DisableSnapToGround() {
    _snapToGround = false;
}

// ---- engine hooks --------------------------------------------------------------------------------

void CustomCharacterController::Awake() {
    _probeMask = engine::LayerMask::GetMask("Ground", "Actor");
    _groundMask = engine::LayerMask::GetMask("Ground");
}

void CustomCharacterController::Start() {
    EnableColliders();
    _snapToGround = true;
}

void CustomCharacterController::FixedUpdate() {
    if (!Ready()) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Rigidbody& body = *_rigidbody;

    _grounded = false;
    _currentMovingPlatform = nullptr;
    _onSlope = false;
    const Vector3 start = body.position();
    const Vector3 startVelocity = _velocity;

    bool airborneThrough = false;  // neither this step nor the last on the ground: no buffered jump
    if (engine::TimeExceeds(_timeSinceJump, kProbeGapSeconds)) {
        GroundProbe(start);
        if (GravityOn() && _snapToGround) SnapAndStep(start + startVelocity * dt);
        if (!_previousGrounded && _grounded) {
            if (_velocity.y < kBigLandSpeed)
                _bigLandEvent.Invoke();
            else
                _smallLandEvent.Invoke();
        }
        airborneThrough = !_previousGrounded && !_grounded;
    }

    if (!airborneThrough && (_grounded || _previousGrounded) && _jumpQueued &&
        !engine::TimeReached(_timeSinceJumpQueued, kJumpBufferSeconds))
        Jump(_queuedJumpPower);
    if (_jumpQueued && engine::TimeExceeds(_timeSinceJumpQueued, kJumpBufferSeconds)) _jumpQueued = false;

    if (_grounded && !_onSlope && engine::TimeExceeds(_timeSinceJump, kProbeGapSeconds) && GravityOn()) {
        const float above = body.position().y - _groundedHit.point.y;
        _velocity.y = above <= kHoldDistance ? 0.0f : kHoldPull + dt * _gravity;
        _timeSinceGrounded = 0;
    } else {
        _velocity.y += dt * _gravity;
    }

    if (_grounded)
        _headBumped = false;
    else
        EdgeSlip(start);
    HeadBump(body.position());

    Advance(_timeSinceJumpQueued, dt);
    Advance(_timeSinceJump, dt);
    Advance(_timeSinceGrounded, dt);
    Advance(_timeSinceSlip, dt);
    _previousGrounded = _grounded;

    ApplyVelocity(body.position(), dt);
}

// ---- probes --------------------------------------------------------------------------------------

void CustomCharacterController::GroundProbe(const Vector3& body) {
    const float h = CapsuleHeight();
    const float r = CapsuleRadius();
    Sweep(body + Vector3(0, 0.85f * h, 0), 0.75f * r, Vector3(0, -1, 0), 0.85f * h + kProbeReach, _probeMask);
    bool foundWalkable = false;
    for (const engine::RaycastHit& hit : _hits) {
        if (std::fabs(hit.point.y - body.y) < kGroundedRange) {
            _grounded = true;
            _groundedObject = hit.collider;
        }
        if (SlopeAngle(hit.normal) > _slideAngle) {
            if (!foundWalkable) _onSlope = true;
        } else if (!foundWalkable) {
            foundWalkable = true;
            _groundNormal = hit.normal;
            _onSlope = false;
            _groundedHit.point = hit.point;
            _groundedHit.normal = hit.normal;
            _groundedHit.collider = hit.collider;
        }
        // The farthest platform under the body carries it.
        if (MovingPlatform* platform = hit.collider->gameObject().GetComponent<MovingPlatform>())
            _currentMovingPlatform = platform;
    }
}

void CustomCharacterController::SnapAndStep(const Vector3& predicted) {
    if (!engine::TimeReached(_timeSinceSlip, kSlipSnapPause)) return;
    const float h = CapsuleHeight();
    const float r = CapsuleRadius();
    Vector3 lateral(_velocity.x, 0, _velocity.z);
    const float speed = glm::length(lateral);
    const Vector3 ahead = speed > 1e-5f ? lateral / speed * kStepLookAhead : Vector3(0, 0, 0);
    Sweep(predicted + ahead + Vector3(0, 0.85f * h, 0), r, Vector3(0, -1, 0), 0.85f * h + kProbeReach,
          _probeMask);

    const engine::Vector3 body = _rigidbody->position();
    const float stepHeight = _grounded ? _groundedStepHeight : _inAirStepHeight;
    for (const engine::RaycastHit& hit : _hits) {
        if (!(std::fabs(hit.point.y - body.y) < stepHeight)) continue;
        const engine::RaycastHit* ground = ConfirmGround(hit.point + Vector3(0, kConfirmRayRise, 0));
        if (ground == nullptr || !(SlopeAngle(ground->normal) < _slideAngle)) continue;
        transform().SetPosition(Vector3(body.x, ground->point.y, body.z));
        return;
    }
}

void CustomCharacterController::EdgeSlip(const Vector3& stepStart) {
    if (!(_velocity.y < 0)) return;
    const float h = CapsuleHeight();
    const float r = CapsuleRadius();
    Sweep(stepStart + Vector3(0, 0.5f * h, 0), r + kSlipMargin, Vector3(0, -1, 0), 0.5f * h + kSlipMargin,
          _groundMask);
    for (const engine::RaycastHit& hit : _hits) {
        const Vector3 offset(hit.point.x - stepStart.x, 0, hit.point.z - stepStart.z);
        const float d = glm::length(offset);
        if (!(d > 0.9f * r && d <= r + kSlipMargin)) continue;
        // Each candidate starts from the step's start, so the last one in distance order decides.
        _rigidbody->MovePosition(stepStart - offset / d * kSlipPush);
        _timeSinceSlip = 0;
    }
}

void CustomCharacterController::HeadBump(const Vector3& body) {
    if (_grounded || _headBumped) return;
    const float h = CapsuleHeight();
    const float r = CapsuleRadius();
    Sweep(body + Vector3(0, r, 0), 0.75f * r, Vector3(0, 1, 0), h - r, _groundMask);
    for (size_t i = 0; i < _hits.size(); ++i) {
        _headBumped = true;
        _velocity.y = kHeadBumpSpeed;
        _headBumpEvent.Invoke();
    }
}

void CustomCharacterController::ApplyVelocity(const Vector3& body, float dt) {
    _movingPlatformVelocity = Vector3(0, 0, 0);
    if (const MovingPlatform* platform = _currentMovingPlatform.Get(); platform && dt > 0) {
        // The platform reports previous minus current; the carry turns the body the way it turned.
        const float yawChange = -platform->angularVelocity().y;
        const Vector3 centre = platform->transform().position();
        const Vector3 turned = engine::math::YawRotation(yawChange) * (body - centre);
        _movingPlatformVelocity = (turned + centre - body) / dt + platform->velocity() / dt;
    }
    _rigidbody->SetVelocity(_velocity + _movingPlatformVelocity);
}

// ---- helpers -------------------------------------------------------------------------------------

void CustomCharacterController::Sweep(const Vector3& origin, float radius, const Vector3& direction,
                                      float distance, int layerMask) {
    engine::Physics::SphereCastAll(origin, radius, direction, _hits, distance, layerMask,
                                   engine::QueryTriggerInteraction::Ignore);
    // The body's own capsule is always under the probes. What a probe starts inside is left out
    // too: these probes are about what the sphere meets on its way, and a start inside a wall or
    // ceiling (reported at distance 0) is neither ground, a step nor an edge.
    const engine::GameObject* self = &gameObject();
    std::erase_if(_hits, [self](const engine::RaycastHit& hit) {
        return hit.collider == nullptr || &hit.collider->gameObject() == self || hit.distance <= 0;
    });
}

const engine::RaycastHit* CustomCharacterController::ConfirmGround(const Vector3& origin) {
    engine::Physics::RaycastAll(origin, Vector3(0, -1, 0), _rayHits, kConfirmRayLength, _groundMask,
                                engine::QueryTriggerInteraction::Ignore);
    // A ray that starts inside a collider (a hit buried in another box, distance 0) has found no
    // surface to stand on there: the nearest surface below it counts.
    for (const engine::RaycastHit& hit : _rayHits)
        if (hit.distance > 0) return &hit;
    return nullptr;
}

bool CustomCharacterController::Ready() {
    if (_rigidbody && _capsuleCollider) return true;
    _notReady.Error(
        "CustomCharacterController on \"{}\" has no {} (none was assigned, or it was destroyed), so it does "
        "not move the body. Assign both on the character's template.",
        gameObject().name(), _rigidbody ? "capsule collider" : "rigid body");
    return false;
}

float CustomCharacterController::CapsuleHeight() const {
    return _capsuleCollider->height();
}

float CustomCharacterController::CapsuleRadius() const {
    return _capsuleCollider->radius();
}

bool CustomCharacterController::Finite(float value, uint8_t setterBit, const char* what) {
    if (std::isfinite(value)) {
        _badInput &= static_cast<uint8_t>(~setterBit);
        return true;
    }
    if ((_badInput & setterBit) == 0) {
        _badInput |= setterBit;
        engine::Log::Error("CustomCharacterController on \"{}\": the {} {} is not finite and was refused.",
                           gameObject().name(), what, value);
    }
    return false;
}
