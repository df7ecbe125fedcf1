/*
 * Moves an actor by summing two request groups, lateral and vertical, and passing the result to
 * the platform controller at the fixed step. The frame update prepares those requests in a set
 * order: gravity first, which also decides whether the actor is grounded, then the averaged ground
 * normal, then the slide, which depends on both. Falling, jumping and SetFallSpeed all write the
 * velocity of one gravity source, so the latest write wins. A slide adds its own movement and yaw
 * sources for as long as it lasts. The ground probes share one hit buffer, so a result must be
 * used or copied before the next cast.
 */
#include "player/movement/actor_movement_old.h"

#include <cmath>
#include <string>

#include "combat/damage/actor_health_and_death.h"
#include "devtools/actor_debug.h"
#include "engine/core/timer.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "story/activities/cutscenes.h"
#include "ui/menus/pause_receiver.h"

using engine::Vector3;

namespace {
constexpr float kProbeRise = 1;             // metres above the feet where every probe starts
// From 1 m up, the sphere's centre travels to 0.1 m below the feet. With a controller radius of
// 0.5 its lowest point then reaches about 0.58 m below them.
constexpr float kGroundCastLength = 1.1f;   // metres
// Slightly narrower than the capsule, so a wall the body leans against is less likely to pass for
// ground.
constexpr float kGroundCastRadius = 0.95f;  // of the controller's radius
// Less the 1 m rise, this reaches 10 m below the feet, against 0.1 m for the short ray.
constexpr float kLongRay = 11;              // metres: forward, right and left normal rays
constexpr float kShortRay = 1.1f;           // metres: the backward normal ray
constexpr float kJumpGrace = 0.1f;          // seconds after a jump before the fall speed is pinned
constexpr float kPushFadeRate = 10;         // m/s per second: a slide jump's sideways push fades
constexpr float kSlideAcceleration = 10;    // m/s per second
constexpr float kSlideLinger = 0.25f;       // seconds off steep ground before a slide ends
constexpr float kSlideTurnRate = 4;         // per second

float AngleFromUp(const Vector3& normal) {
    const float length = glm::length(normal);
    // An averaged normal is shorter than 1, hence the division by its length below; a near-zero
    // one counts as level ground.
    if (length < engine::math::kEpsilon) return 0;
    // The clamp guards against rounding: a ratio a hair above 1 would make acos return NaN.
    return std::acos(std::clamp(normal.y / length, -1.0f, 1.0f)) * engine::math::kRad2Deg;
}
}  // namespace

Actor_MovementOld::Actor_MovementOld() {
    _hits.reserve(8);
}

Actor_MovementOld::~Actor_MovementOld() = default;

// ---- authoring and queries -----------------------------------------------------------------------

void Actor_MovementOld::SetCharacterController(engine::CharacterController* controller) {
    _characterController = controller;
    _noController.Reset();
}

engine::CharacterController* Actor_MovementOld::characterController() const {
    return _characterController.Get();
}

bool Actor_MovementOld::IsGrounded() const {
    const engine::CharacterController* controller = _characterController.Get();
    return controller != nullptr && controller->isGrounded();
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_MovementOld::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _currentYawAngle = engine::math::EulerAngles(transform().rotation()).y;
    // Registered for good with zero velocity. The group receives a plain pointer, while this
    // object keeps ownership.
    _gravityMovement =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Gravity,
                                         MovementSource::MotionType::Override, "Gravity");
    _verticalMovementGroup.AddMovementSource(_gravityMovement.get());
}

void Actor_MovementOld::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
}

void Actor_MovementOld::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const float dt = engine::Time::deltaTime();
    // Must precede CalculateGravity, which clears the flag when it finds ground. After an airborne
    // frame it remains true, and CanJump refuses.
    _doubleJumped = true;
    CalculateGravity(dt);
    UpdateGroundNormal();
    UpdateSlide(dt);
    DebugText();
}

void Actor_MovementOld::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
    ApplyFinalMovement();
    ApplyYawRotation();
}

// ---- gravity and grounding -----------------------------------------------------------------------

void Actor_MovementOld::CalculateGravity(float dt) {
    using engine::math::MoveTowards;
    // The velocity is read from the source, changed as a copy and written back at the end, which
    // is how a jump or fall carries over from frame to frame.
    if (!_gravityMovement) return;
    Vector3 v = _gravityMovement->movement();
    if (CheckGrounded()) {
        if (!_grounded) {
            _grounded = true;
            // Tests the impact speed and the air time before the lines below overwrite them. Both
            // must be large enough, so stepping off a kerb raises no landing event.
            if (v.y < -kHardLandingSpeed && engine::TimeExceeds(_timeSinceLeaveGround, kHardLandingAirTime)) {
                _timeSinceLand = 0;
                _landEvent.Invoke();
            }
        }
        // Replaces the gathered fall speed with a fixed one while grounded, so it does not build
        // up. An upward speed is left alone, which lets a jump get away from ground the cast still
        // reaches.
        if (engine::TimeExceeds(_timeSinceJump, kJumpGrace) && v.y < 0) v.y = kGroundPressSpeed;
        _timeSinceLeaveGround = 0;
        _doubleJumped = false;
    } else {
        // Runs on the first airborne frame after walking off an edge: the fall begins from its own
        // starting speed instead of the one used for pressing onto the ground.
        if (_grounded && engine::TimeExceeds(_timeSinceJump, kJumpGrace) && v.y < 0) v.y = kLeaveGroundSpeed;
        _grounded = false;
        // Fall speed grows only while the gravity source has influence in its group, so it does
        // not pile up unseen during an override. With `_gravity` at 20, a 0.02 s frame adds 0.4
        // m/s, up to the terminal speed.
        if (_verticalMovementGroup.HasInfluence(_gravityMovement.get()))
            v.y = MoveTowards(v.y, -kTerminalFallSpeed, _gravity * dt);
        _timeSinceLeaveGround = MoveTowards(_timeSinceLeaveGround, kTimerCap, dt);
    }
    // Only a slide jump gives this source sideways speed; a push of 5 m/s is gone after half a
    // second.
    v.x = MoveTowards(v.x, 0, kPushFadeRate * dt);
    v.z = MoveTowards(v.z, 0, kPushFadeRate * dt);
    _gravityMovement->SetMovement(v);
    _timeSinceJump = MoveTowards(_timeSinceJump, kTimerCap, dt);
    _timeSinceLand = MoveTowards(_timeSinceLand, kTimerCap, dt);
}

bool Actor_MovementOld::CheckGrounded() {
    // Cleared first, so a failed probe does not leave the previous ground behind for jumps and
    // slides to read.
    _groundedHit = {};
    const engine::CharacterController* controller = characterController();
    if (controller == nullptr) return false;
    const engine::Transform& body = controller->transform();
    // The mask includes actors, so standing on another one counts as grounded; hits on the actor's
    // own body are filtered out afterwards.
    engine::Physics::SphereCastAll(body.position() + body.up() * kProbeRise,
                                   kGroundCastRadius * controller->radius(), Vector3(0, -1, 0), _hits,
                                   kGroundCastLength, engine::LayerMask::GetMask("Ground", "Actor"),
                                   engine::QueryTriggerInteraction::Ignore);
    const engine::RaycastHit* hit = FirstForeignHit();
    if (hit == nullptr) return false;
    _groundedHit = *hit;
    return true;
}

void Actor_MovementOld::UpdateGroundNormal() {
    // Straight up is the answer when no ray hits, which reads as an angle of 0 and so does not
    // start a slide.
    _groundNormal = Vector3(0, 1, 0);
    const engine::CharacterController* controller = characterController();
    if (controller == nullptr) return;
    const engine::Transform& own = transform();
    const float offset = controller->radius() * 0.5f;
    const Vector3 start = own.position() + Vector3(0, kProbeRise, 0);
    struct Ray {
        Vector3 offset;
        float length;
    };
    // Only the backward ray is short: the other three find ground far below an edge (kept as tuned).
    const Ray rays[] = {{own.forward() * offset, kLongRay},
                        {-own.forward() * offset, kShortRay},
                        {own.right() * offset, kLongRay},
                        {-own.right() * offset, kLongRay}};
    const int mask = engine::LayerMask::GetMask("Ground", "Actor");
    Vector3 sum(0, 0, 0);
    int count = 0;
    for (const Ray& ray : rays) {
        engine::Physics::RaycastAll(start + ray.offset, Vector3(0, -1, 0), _hits, ray.length, mask,
                                    engine::QueryTriggerInteraction::Ignore);
        if (const engine::RaycastHit* hit = FirstForeignHit()) {
            sum += hit->normal;
            ++count;
        }
    }
    // Averaging softens edges: two level normals and two tilted 30 degrees the same way give a
    // slope of 15 degrees. The result is not unit length, which AngleFromUp and DownhillOn allow
    // for.
    if (count > 0) _groundNormal = sum / static_cast<float>(count);
}

const engine::RaycastHit* Actor_MovementOld::FirstForeignHit() const {
    // The probes start inside the actor's own capsule, which is always hit first at distance 0.
    const engine::Transform& own = ActorOrOwnTransform(actor(), *this);
    for (const engine::RaycastHit& hit : _hits)
        if (hit.collider && !hit.collider->transform().IsChildOf(own)) return &hit;
    return nullptr;
}

// ---- slides --------------------------------------------------------------------------------------

Vector3 Actor_MovementOld::DownhillOn(const Vector3& normal) const {
    const float squared = glm::dot(normal, normal);
    const Vector3 down(0, -1, 0);
    // Without a usable normal there is no slope direction, and the division below would blow up.
    if (squared < engine::math::kEpsilon) return Vector3(0, 0, 0);
    // Removes from straight down the part that points along the normal; dividing by the squared
    // length makes this right for normals that are not unit length. For (0.6, 0.8, 0) the result
    // is (0.48, -0.36, 0), of length 0.6. Level ground gives zero.
    return down - normal * (glm::dot(down, normal) / squared);
}

void Actor_MovementOld::UpdateSlide(float dt) {
    using engine::math::MoveTowards;
    // Needs grounding as well as angle, because the long rays can pick up a steep face far below
    // an actor in the air.
    const bool steep = _grounded && AngleFromUp(_groundNormal) > _slideAngle;
    if (steep && !_sliding) StartSliding();
    if (!_sliding) return;

    // The facing follows the combined lateral movement, so steering during a slide turns the body
    // too, not just the slope.
    const float yaw = engine::math::YawOf(_lateralMovementGroup.GetFinalMovement());
    if (_slideRotation) _slideRotation->SetRotation(yaw);
    AlignInputYaw(yaw);
    Vector3 downhill = DownhillOn(_groundNormal);
    const float length = glm::length(downhill);
    // Brought to unit length so `_slideSpeed` means metres per second on any steepness; on level
    // ground the vector stays zero.
    if (length > engine::math::kEpsilon) downhill /= length;
    if (steep) {
        _slideSpeed = MoveTowards(_slideSpeed, kMaxSlideSpeed, kSlideAcceleration * dt);
        if (_slideMovement) _slideMovement->SetMovement(downhill * _slideSpeed);
        // Both timers restart on every steep frame, so the linger is measured from the last one
        // and a short flat patch does not break the slide.
        _timeSinceSlide = 0;
        _extraSlideTimer = 0;
        return;
    }
    if (_slideMovement) {
        Vector3 v = _slideMovement->movement();
        // Off steep ground the sideways velocity coasts on unchanged and just the vertical part
        // follows the surface, becoming 0 where it is level.
        v.y = downhill.y * _slideSpeed;
        _slideMovement->SetMovement(v);
    }
    _timeSinceSlide = MoveTowards(_timeSinceSlide, kTimerCap, dt);
    _extraSlideTimer = MoveTowards(_extraSlideTimer, kTimerCap, dt);
    if (engine::TimeExceeds(_timeSinceSlide, kSlideLinger) &&
        engine::TimeExceeds(_extraSlideTimer, kSlideLinger))
        StopSliding();
}

void Actor_MovementOld::StartSliding() {
    _sliding = true;
    _slideSpeed = 0;
    // The product is a zero vector, so the slide begins at rest. UpdateSlide, the caller, goes on
    // to set the real velocity and yaw in the same frame.
    const Vector3 start = DownhillOn(_groundedHit.normal) * 0.0f;
    _slideMovement = std::make_unique<MovementSource>(start, nullptr, MovementPriorityLevel::Sliding,
                                                      MovementSource::MotionType::Additive, "Hill slide");
    _lateralMovementGroup.AddMovementSource(_slideMovement.get());
    _slideRotation = std::make_unique<RotationSource>(
        engine::math::YawOf(start), RotationPriorityLevel::Sliding, "Sliding", kSlideTurnRate);
    _yawRotationGroup.AddRotationSource(_slideRotation.get());
}

void Actor_MovementOld::StopSliding() {
    _sliding = false;
    _slideSpeed = 0;
    _timeSinceSlide = 0;
    // The next StartSliding builds new sources, so no velocity carries over from this slide.
    _slideMovement.reset();
    _slideRotation.reset();
}

// ---- jumps and gates -----------------------------------------------------------------------------

// Besides the one jump in the air and gravity in force.
constinit const Gate Actor_MovementOld::kJumpGate = [] {
    using enum GateState;
    return Gate({Dead, Paused, InCutscene, SelectionWheelOpen});
}();
// Tested before the whole move, so a cutscene also holds back falling. Death is not among these
// states: a dead actor still drops and slides.
constinit const Gate Actor_MovementOld::kMoveGate{{GateState::InCutscene}};

bool Actor_MovementOld::CanJump() const {
    if (_doubleJumped) return false;
    // A jump works by writing the gravity source, so without influence in the group it would use
    // up the jump and yield no motion.
    if (!_gravityMovement || !_verticalMovementGroup.HasInfluence(_gravityMovement.get())) return false;
    return GateAllows(kJumpGate);
}

bool Actor_MovementOld::CanMove() const {
    return GateAllows(kMoveGate);
}

void Actor_MovementOld::TryJump(float jumpPower) {
    if (CanJump()) Jump(jumpPower);
}

void Actor_MovementOld::Jump(float jumpPower) {
    // Replaces the whole velocity, so falling speed does not weaken the jump. During a slide the
    // push follows the ground normal: power 10 on (0.6, 0.8, 0) gives 6 m/s sideways and 8 m/s up,
    // and the sideways part fades over 0.6 s.
    if (_gravityMovement)
        _gravityMovement->SetMovement(_sliding ? _groundedHit.normal * jumpPower : Vector3(0, jumpPower, 0));
    if (!_grounded) _doubleJumped = true;
    _timeSinceLeaveGround = 0;
    // The cap makes the last landing look long past, while the zero below starts the grace period
    // that CalculateGravity checks.
    _timeSinceLand = kTimerCap;
    _timeSinceJump = 0;
    // Raised last, so listeners see the new velocity and timers.
    _jumpEvent.Invoke();
}

void Actor_MovementOld::SetFallSpeed(float verticalSpeed) {
    if (!_gravityMovement) return;
    Vector3 v = _gravityMovement->movement();
    // Only the vertical part changes; a slide jump's sideways push survives. On the ground a
    // negative speed is replaced at the next CalculateGravity, unless a jump has just happened.
    v.y = verticalSpeed;
    _gravityMovement->SetMovement(v);
}

void Actor_MovementOld::AlignInputYaw(float angle) {
    // Just notifies listeners; the body itself turns through the yaw group.
    _alignInputYawEvent.Invoke(angle);
}

// ---- fixed step ----------------------------------------------------------------------------------

void Actor_MovementOld::ApplyFinalMovement() {
    // Checked ahead of the controller, so a cutscene does not trigger the missing-controller
    // error.
    if (!CanMove()) return;
    engine::CharacterController* controller = characterController();
    if (controller == nullptr) {
        _noController.Error(
            "Actor_MovementOld on \"{}\" has no character controller (none was assigned, or it was "
            "destroyed), so it does not move; assign the capsule controller on the actor's body.",
            gameObject().name());
        return;
    }
    const Vector3 velocity =
        _lateralMovementGroup.GetFinalMovement() + _verticalMovementGroup.GetFinalMovement();
    // Move takes a displacement, so the summed velocity is scaled by the step length here and
    // nowhere earlier.
    controller->Move(velocity * engine::Time::fixedDeltaTime());
}

void Actor_MovementOld::ApplyYawRotation() {
    const float target = _yawRotationGroup.GetFinalRotation();
    const float smoothing = _yawRotationGroup.GetFinalSmoothing();
    _targetYawAngle = target;
    if (smoothing > 0) {
        // Clamped to 1 so a strong smoothing reaches the target without overshooting. Smoothing 4
        // at a 0.02 s step gives 0.08, which turns a 90 degree error by 7.2 degrees.
        const float rate = engine::math::Clamp01(smoothing * engine::Time::fixedDeltaTime());
        // Adding the shortest difference takes 350 to 10 by way of +20, so the stored angle can
        // run past 360 instead of swinging back.
        _currentYawAngle += rate * engine::math::DeltaAngle(_currentYawAngle, target);
    } else {
        _currentYawAngle = target;
    }
    // CanMove is not consulted, so the body keeps turning during a cutscene. Without a controller
    // the angles are still tracked.
    if (engine::CharacterController* controller = characterController())
        controller->transform().SetRotation(engine::math::YawRotation(_currentYawAngle));
}

// ---- development text ----------------------------------------------------------------------------

void Actor_MovementOld::DebugText() {
    const Actor* owner = actor();
    if (owner == nullptr || !owner->debug()) return;
    Actor_Debug* debug = GetBehaviour<Actor_Debug>();
    if (debug == nullptr) return;
    debug->DisplayText(_grounded ? "\nGrounded: YES" : "\nGrounded: NO");
    // Lists lateral requests only; gravity sits in the vertical group and does not appear.
    for (const MovementSource* source : _lateralMovementGroup.movementSources())
        debug->DisplayText("Source: " + source->tag());
}
