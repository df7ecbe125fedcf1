/*
 * Picks the attack target closest in angle to where the player steers or faces, and turns the
 * actor toward it while it is held. FindAttackTarget makes the choice and sets the current target;
 * UpdateBehaviour then keeps one turn request on the mover pointed at it until the target is gone
 * or StopTargeting lets go. A second, longer memory of the last target lets a later call take it
 * up again without a search.
 */
#include "combat/attacks/actor_targeting.h"

#include <cmath>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/rotation_source.h"

namespace {
constexpr size_t kOverlapReserve = 32;
}  // namespace

Actor_Targeting::Actor_Targeting() {
    // clear() keeps a vector's capacity, so this allocation serves the later queries too.
    _overlaps.reserve(kOverlapReserve);
}

// The turn request's destructor takes it out of the mover's group.
Actor_Targeting::~Actor_Targeting() = default;

engine::Transform* Actor_Targeting::targetDirectionObject() const {
    engine::GameObject* object = _targetDirectionObject.Get();
    return object ? &object->transform() : nullptr;
}

engine::Transform& Actor_Targeting::ActorTransform() const {
    return ActorOrOwnTransform(actor(), *this);
}

float Actor_Targeting::ActorYaw() const {
    return engine::math::YawOf(ActorTransform().forward());
}

// A target without an actor or without health counts as alive and stays eligible.
bool Actor_Targeting::Dead(const AttackTarget& target) const {
    const Actor* owner = target.actor();
    const Actor_HealthAndDeath* health = owner ? owner->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
    return health && health->dead();
}

// Gives the edge of the target that faces the actor, at the target's own height. With the actor at
// the origin, a target at (0, 0, 10) and a radius of 1, the result is (0, 0, 9). An actor already
// inside the radius gets a point behind him. No target gives the origin, so check currentTarget
// first.
engine::Vector3 Actor_Targeting::GetTargetPosition() const {
    const AttackTarget* target = currentTarget();
    if (!target) return {0, 0, 0};
    const engine::Vector3 position = target->transform().position();
    engine::Vector3 toActor = ActorTransform().position() - position;
    toActor.y = 0;
    const float distance = glm::length(toActor);
    // Standing on the target's centre there is no near edge to stop at.
    if (distance < engine::math::kEpsilon) return position;
    return position + toActor / distance * target->radius();
}

// ---- Choosing a target ----------------------------------------------------------------------------

AttackTarget* Actor_Targeting::FindAttackTarget() {
    float reference = ActorYaw();
    bool search = false;
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character) {
        const engine::Vector2 stick = character->moveAxis.axis();
        const engine::Vector3 local(stick.x, 0, stick.y);
        const Actor_Camera2* rig = _camera.Get();
        const engine::Transform* rotator = rig ? rig->yawRotator() : nullptr;
        const engine::Vector3 world = rotator ? rotator->TransformDirection(local) : local;
        const float heading = engine::math::YawOf(world);
        // The stored heading changes only when the threshold is passed, so a slow drift of the
        // stick adds up against the old heading until it triggers a search.
        if (glm::length(world) > kStickDeadZone &&
            std::abs(engine::math::DeltaAngle(_lastInputAngle, heading)) > kNewDirectionAngle) {
            _lastInputAngle = heading;
            reference = heading;
            search = true;
        }
    }
    AttackTarget* remembered = _mostRecentTarget.Get();
    if (!remembered || Dead(*remembered)) search = true;
    // A dead target is never held again, even when nothing replaces it: the swing goes where the
    // player faces instead of toward the body.
    if (remembered && Dead(*remembered)) {
        _mostRecentTarget = nullptr;
        remembered = nullptr;
    }

    AttackTarget* chosen = search && _readyForNewTarget ? Search(reference) : nullptr;
    // Restarted even when nothing was found, so each call extends the time the last target is
    // remembered.
    _timeSinceTargeted = 0;
    if (chosen) {
        _currentTarget = chosen;
        _mostRecentTarget = chosen;
        return chosen;
    }
    // The return value reports only a newly found target. A remembered one becomes current while
    // the call returns null, so read currentTarget to learn what is held.
    _currentTarget = remembered;
    return nullptr;
}

AttackTarget* Actor_Targeting::Search(float referenceYaw) {
    const engine::Vector3 centre = ActorTransform().position();
    const Actor* self = actor();
    engine::Physics::OverlapSphere(centre, _targetRadius, _overlaps, engine::Physics::kDefaultRaycastLayers);
    AttackTarget* best = nullptr;
    // Larger than any wrapped angle, so the first eligible target always beats it.
    float bestAngle = 360;
    for (engine::Collider* collider : _overlaps) {
        AttackTarget* target = collider ? collider->GetComponent<AttackTarget>() : nullptr;
        if (!target || !target->valid() || Dead(*target)) continue;
        if (self && target->actor() == self) continue;
        const engine::Vector3 position = target->transform().position();
        if (std::abs(position.y - centre.y) > kMaxHeightDifference) continue;
        // Only the angle ranks targets; distance inside the radius does not count. With a
        // reference of 350 degrees, a target at 10 is 20 away and beats one at 320, which is 30
        // away. The strict comparison keeps the first of equals, so several colliders leading to
        // one target do no harm.
        const float angle =
            std::abs(engine::math::DeltaAngle(referenceYaw, engine::math::YawOf(position - centre)));
        if (angle < bestAngle) {
            bestAngle = angle;
            best = target;
        }
    }
    _overlaps.clear();  // no collider is kept past the query
    return best;
}

void Actor_Targeting::StopTargeting() {
    _currentTarget = nullptr;
}

// ---- Per frame ------------------------------------------------------------------------------------

void Actor_Targeting::UpdateBehaviour() {
    // Sampled once per update: a FindAttackTarget call later in the frame uses this value. While
    // an attack runs no search is made, so the remembered target is kept unless it is dead.
    if (const Actor_Attack* runner = _attack.Get()) _readyForNewTarget = !runner->attacking();
    if (AttackTarget* target = currentTarget()) {
        Turn(*target);
    } else {
        StopTurning();
        // The clock also runs while a target is held, so one released long after the last
        // FindAttackTarget call is forgotten at the next update.
        if (_timeSinceTargeted > kForgetAfter) _mostRecentTarget = nullptr;
    }
    _timeSinceTargeted = std::min(_timeSinceTargeted + engine::Time::deltaTime(), kTimeSinceTargetedCap);
}

void Actor_Targeting::Turn(AttackTarget& target) {
    const engine::Transform* direction = targetDirectionObject();
    // The yaw is measured from the direction object when there is one, as its position may differ
    // from the actor's.
    const engine::Vector3 from = direction ? direction->position() : ActorTransform().position();
    const float yaw = engine::math::YawOf(target.transform().position() - from);
    if (engine::Transform* object = targetDirectionObject())
        object->SetRotation(engine::math::YawRotation(yaw));
    Actor_Movement* movement = _movement.Get();
    // The request is created and registered once, then only its yaw is updated, so the group never
    // collects one per frame.
    if (!_rotationSource) {
        _rotationSource = std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Targeting, "Targeting",
                                                           kTurnSmoothing);
        if (movement) movement->yawRotationGroup().AddRotationSource(_rotationSource.get());
        return;
    }
    _rotationSource->SetRotation(yaw);
    if (movement) movement->AlignInputYaw(yaw);
}

void Actor_Targeting::StopTurning() {
    // A neutral local rotation makes the object follow its parent's facing again. This runs on
    // every update without a target, so it must stay harmless when there is nothing to stop.
    if (engine::Transform* object = targetDirectionObject())
        object->SetLocalRotation(engine::math::Identity());
    if (_rotationSource) _rotationSource->Destroy();
    _rotationSource.reset();
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_Targeting::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _camera = GetBehaviour<Actor_Camera2>();
    _attack = GetBehaviour<Actor_Attack>();
}

void Actor_Targeting::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    // Cleared together with the turn request; a target left here would make a further update
    // create the request again.
    _currentTarget = nullptr;
    StopTurning();
}
