/*
 * Lets an airborne character catch a wall's top edge and hop onto it. Each fixed step with no hop
 * running and the stick pushed, CheckForGrab probes the ground layer with three box casts and two
 * capsules, stores the stand point and starts GrabRoutine. The routine holds movement and yaw
 * through two request objects and places the body itself, once per step. FinishGrab and StopGrab
 * are the two ways out: a request left behind would keep holding the character, and a routine
 * handle left set would block the next check.
 */
#include "player/traversal/actor_ledge_grab.h"

#include <cmath>

#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_movement_old.h"
#include "player/movement/custom_character_controller.h"

using engine::Vector3;

namespace {
constexpr float kTopSink = 0.05f;     // metres: the stand point sits this far below the top
constexpr float kRoomBottom = 0.25f;  // metres above the stand point: the standing-room capsule
constexpr float kRoomTop = 1.75f;
constexpr float kLipHeight = 1;       // metres above the stand point: the way over the lip
constexpr float kCheckRadius = 0.1f;  // metres, both capsules

int GroundMask() {
    return engine::LayerMask::GetMask("Ground");
}

// Degrees between a normal and world up: (0, 0.8, 0.6) gives acos(0.8), about 36.9. A zero normal
// reads as flat, and the clamp keeps rounding just past 1 from turning acos into NaN.
float AngleFromUp(const Vector3& normal) {
    const float length = glm::length(normal);
    if (length < engine::math::kEpsilon) return 0;
    return std::acos(std::clamp(normal.y / length, -1.0f, 1.0f)) * engine::math::kRad2Deg;
}

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* live = object.Get();
    return live ? &live->transform() : nullptr;
}
}  // namespace

// ---- authoring -----------------------------------------------------------------------------------

void Actor_LedgeGrab::SetYawRotator(engine::Transform* yawRotator, engine::Transform* reference) {
    _yawRotator = yawRotator ? &yawRotator->gameObject() : nullptr;
    _yawRotatorReference = reference ? &reference->gameObject() : nullptr;
}

void Actor_LedgeGrab::SetCasters(const Caster& forwardUpper, const Caster& forwardLower,
                                 const Caster& downward) {
    // A caster without a transform stores an empty reference; CastersSet then fails and no grab
    // can start.
    const auto object = [](const Caster& c) { return c.transform ? &c.transform->gameObject() : nullptr; };
    _forwardUpperBoxcaster = object(forwardUpper);
    _forwardUpperDistance = forwardUpper.distance;
    _forwardLowerBoxcaster = object(forwardLower);
    _forwardLowerDistance = forwardLower.distance;
    _downwardBoxcaster = object(downward);
    _downwardDistance = downward.distance;
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_LedgeGrab::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _movementOld = GetBehaviour<Actor_MovementOld>();
    _characterController =
        newActor ? newActor->gameObject().GetComponent<engine::CharacterController>() : nullptr;
    // A controller found re-arms the one-time error, so losing it after a later actor change is
    // reported again.
    if (_characterController) _noController.Reset();
}

void Actor_LedgeGrab::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    StopGrab();
}

// The cheap refusals come first, so an idle stick costs no physics queries. The missing controller
// is reported only once a push would have led to a check and the casters are set up.
void Actor_LedgeGrab::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
    if (_currentGrabRoutine || _movement.Get() == nullptr) return;
    if (StickLength() <= kStickThreshold) return;
    if (!CanLedgeGrab()) {
        if (_characterController.Get() == nullptr && CastersSet())
            _noController.Error(
                "Actor_LedgeGrab on \"{}\" has no capsule character controller on its actor, so it cannot "
                "move the body through a hop and grabs nothing; add the controller to the actor's object.",
                gameObject().name());
        return;
    }
    CheckForGrab();
}

// ---- the check -----------------------------------------------------------------------------------

constinit const Gate Actor_LedgeGrab::kGrabGate{{GateState::FreeRunning}};

bool Actor_LedgeGrab::CanLedgeGrab() const {
    return GateAllows(kGrabGate) && _characterController.Get() != nullptr;
}

bool Actor_LedgeGrab::CastersSet() const {
    return _forwardUpperBoxcaster && _forwardLowerBoxcaster && _downwardBoxcaster;
}

// Without an input set the stick reads as centred, which keeps the check from running.
float Actor_LedgeGrab::StickLength() const {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    return character ? glm::length(character->moveAxis.axis()) : 0.0f;
}

// A caster with local scale (0.4, 0.2, 0.2) sweeps a box with half extents (0.2, 0.1, 0.1); a
// parent's scale is not counted. `hit` may be null and is written only on a hit, so after a miss
// it still holds older values: test the returned flag before reading it.
bool Actor_LedgeGrab::BoxCast(const engine::Transform& caster, float distance, const Vector3& direction,
                              engine::RaycastHit* hit) const {
    engine::RaycastHit found;
    const bool any = engine::Physics::BoxCast(caster.position(), caster.localScale() * 0.5f, direction, found,
                                              caster.rotation(), distance, GroundMask(),
                                              engine::QueryTriggerInteraction::Ignore);
    if (any && hit) {
        hit->point = found.point;
        hit->normal = found.normal;
        hit->distance = found.distance;
    }
    return any;
}

void Actor_LedgeGrab::CheckForGrab() {
    engine::GameObject* rotator = _yawRotator.Get();
    const engine::GameObject* reference = _yawRotatorReference.Get();
    // Turned before the casts, because they read the casters' positions and rotations from the
    // scene afterwards.
    if (rotator && reference) rotator->transform().SetRotation(reference->transform().rotation());
    _forwardUpperHit = _forwardLowerHit = _downwardHit = false;
    if (!CastersSet()) return;

    const engine::Transform& lower = *TransformOf(_forwardLowerBoxcaster);
    const engine::Transform& upper = *TransformOf(_forwardUpperBoxcaster);
    const engine::Transform& down = *TransformOf(_downwardBoxcaster);
    _forwardLowerHit = BoxCast(lower, _forwardLowerDistance, lower.forward(), &_forwardLowerHitInfo);
    _forwardUpperHit = BoxCast(upper, _forwardUpperDistance, upper.forward(), nullptr);
    _downwardHit = BoxCast(down, _downwardDistance, -down.up(), &_downwardHitInfo);
    // Wall below, nothing above and a surface under the downward box together mean an edge within
    // reach. An upper hit means the wall goes on past it.
    if (!_forwardLowerHit || !_downwardHit || _forwardUpperHit) return;
    if (AngleFromUp(_downwardHitInfo.normal) >= kMaxTopAngle) return;
    if (const Actor_Movement* movement = _movement.Get(); movement && movement->IsGrounded()) return;

    const Vector3 normal = _forwardLowerHitInfo.normal;
    // The normal points out of the wall, so subtracting it goes inward. A face hit at (0, 1.2, 5)
    // with normal (0, 0, -1) and a top at height 2 gives the stand point (0, 1.95, 6).
    Vector3 land = _forwardLowerHitInfo.point - normal;  // one metre beyond the wall's face
    land.y = _downwardHitInfo.point.y - kTopSink;
    const Vector3 up(0, 1, 0);
    if (engine::Physics::CheckCapsule(land + up * kRoomBottom, land + up * kRoomTop, kCheckRadius,
                                      GroundMask(), engine::QueryTriggerInteraction::Ignore))
        return;
    // In the same example this capsule runs level from (0, 2.95, 6) back to (0, 2.95, 5), above
    // the wall's face.
    const Vector3 lip = land + up * kLipHeight;
    if (engine::Physics::CheckCapsule(lip, lip + normal, kCheckRadius, GroundMask(),
                                      engine::QueryTriggerInteraction::Ignore))
        return;

    _landPoint = land;
    _grabNormal = normal;
    StopGrab();
    // The events' listeners read where this hop starts, not where the last one did.
    _grabPoint = ActorOrOwnTransform(actor(), *this).position();
    // The normal faces out of the wall, so half a turn makes the character face into it.
    const float grabAngle = engine::math::YawOf(normal) + 180;
    // Raised before the events so that a listener's StopGrab can lower it again; the test after
    // them then keeps the routine from starting.
    _grabbing = true;
    _ledgeGrabEvent.Invoke();
    _hopUpEvent.Invoke();
    if (!_grabbing) return;  // a listener stopped it
    _currentGrabRoutine = StartRoutine(GrabRoutine(grabAngle));
}

// ---- the hop -------------------------------------------------------------------------------------

engine::Routine Actor_LedgeGrab::GrabRoutine(float grabAngle) {
    const Actor* owner = actor();
    // Read again after the events, in case a listener moved the body.
    _grabPoint = owner ? owner->transform().position() : transform().position();
    _movementSource =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::LedgeGrab,
                                         MovementSource::MotionType::Override, "Ledge grab");
    _rotationSource = std::make_unique<RotationSource>(grabAngle, RotationPriorityLevel::LedgeGrab,
                                                       "Ledge grab", kTurnSmoothing);
    if (Actor_Movement* movement = _movement.Get()) {
        movement->movementGroup().AddMovementSource(_movementSource.get());
        movement->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }

    // The check runs in a fixed step's updates, and a wait for the fixed step begun there ends after
    // that same step's physics. Advancing before the first wait would move the hop twice in the
    // grab's step (once before its physics, once after) and end it a step short of its third of a
    // second. Waiting first puts every advance after its step's physics, one per step, so each
    // placement is the last thing its step does to the body and the frame reads where the hop put it.
    co_await engine::WaitFixedStep{};
    float t = 0;
    bool landed = false;
    while (t < 1) {
        // With a fixed step of 0.02 s, t grows by 0.06: the land event comes on the 15th advance
        // (0.90) and the last is the 17th (1.02). The straight path is clamped to the stand point
        // there, while the curve receives the unclamped t.
        t += kHopRate * engine::Time::fixedDeltaTime();
        const Vector3 along = _grabPoint + (_landPoint - _grabPoint) * engine::math::Clamp01(t);
        if (engine::CharacterController* controller = _characterController.Get())
            Corvo::Common::Utility::ExtensionFunctions::Teleport(
                *controller, along + Vector3(0, _hopUpCurve.Evaluate(t), 0));
        if (!landed && t > kLandEventTime) {
            landed = true;
            _landEvent.Invoke();
        }
        co_await engine::WaitFixedStep{};
    }
    FinishGrab(grabAngle);
}

void Actor_LedgeGrab::FinishGrab(float grabAngle) {
    // Read after every hop by whichever mover drives the character next: the older one, or the
    // mover and its custom controller on an actor without it.
    if (Actor_MovementOld* old = _movementOld.Get()) {
        old->AlignInputYaw(grabAngle);
        old->SetFallSpeed(0);
    } else if (Actor_Movement* movement = _movement.Get()) {
        movement->AlignInputYaw(grabAngle);
        if (CustomCharacterController* controller = movement->customCharacterController())
            controller->SetFallSpeed(0);
    }
    ReleaseRequests();
    // Only the handle is cleared, without StopRoutine, because this runs inside the routine as its
    // last act.
    _currentGrabRoutine = {};
    _grabbing = false;
}

// Unlike FinishGrab, this hands no facing or fall speed to the movers. It may be called with no
// hop running, as CheckForGrab does before each new one.
void Actor_LedgeGrab::StopGrab() {
    if (_currentGrabRoutine) StopRoutine(_currentGrabRoutine);
    _currentGrabRoutine = {};
    ReleaseRequests();
    _grabbing = false;
}

void Actor_LedgeGrab::ReleaseRequests() {
    _movementSource.reset();
    _rotationSource.reset();
}
