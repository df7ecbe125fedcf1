/*
 * Drives the attacker through one movement source that lives only while the window is open. The
 * first sample inside the window registers the source with the mover, later ones recompute its
 * velocity from the curve, the facing, the target and the ground ahead, and the first sample
 * outside destroys it. Initialize must run first, since without the cached mover nothing moves.
 */
#include "combat/attacks/attack_action_move_actor.h"

#include <cmath>
#include <limits>

#include "combat/attacks/actor_targeting.h"
#include "combat/attacks/attack.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/movement_source.h"

AttackAction_MoveActor::~AttackAction_MoveActor() = default;

void AttackAction_MoveActor::Initialize(Attack* attack) {
    AttackAction_Range::Initialize(attack);
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    _movement = actor ? actor->GetBehaviour<Actor_Movement>() : nullptr;
    _targeting = actor ? actor->GetBehaviour<Actor_Targeting>() : nullptr;
}

void AttackAction_MoveActor::SampleTimeInRange(float time) {
    Actor_Movement* mover = _movement.Get();
    const Attack* attack = parentAttack();
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    if (!mover || !actor) return;
    // The opening sample only registers a source with zero velocity; motion starts with the next
    // one. The group gets a raw pointer while this step keeps ownership.
    if (!_movementSource) {
        _movementSource = std::make_unique<MovementSource>(
            engine::Vector3{0, 0, 0}, nullptr, MovementPriorityLevel::AttackMotion,
            MovementSource::MotionType::Override, "Attack motion");
        mover->movementGroup().AddMovementSource(_movementSource.get());
        return;
    }
    const float span = range().y - range().x;
    // With a range of 0.2 to 0.6, time 0.3 gives u = 0.25. An empty range has no span to divide by
    // and reads the curve at 1.
    const float u = span > 0 ? (time - range().x) / span : 1;  // not clamped: the curve holds its ends
    float amount = _zMovementAmount * _movementCurve.Evaluate(u);
    const Actor_Targeting* targeting = _targeting.Get();
    const engine::Transform* direction = targeting ? targeting->targetDirectionObject() : nullptr;
    if (!direction) direction = &actor->transform();
    // Only a forward amount is steered by the target; a backward one, such as a hop away, keeps
    // its sign and size.
    if (_zMovementAmount > 0 && targeting && targeting->currentTarget()) {
        engine::Vector3 toTarget = targeting->GetTargetPosition() - targeting->transform().position();
        toTarget.y = 0;
        // Signed distance along the facing: a target 2 m behind gives z = -2 and turns an amount
        // of 5 into -5. One straight to the side gives z near 0, which also stops the lunge.
        const float z = glm::dot(toTarget, direction->forward());
        if (z < 0) amount = -amount;
        if (std::fabs(z) < kStopAtTarget) amount = 0;
    }
    engine::Vector3 forward = direction->forward();
    forward.y = 0;
    const float flat = glm::length(forward);
    // A facing straight up or down leaves no ground direction, so the result is zero instead of a
    // division by zero.
    forward = flat > 1e-6f ? forward / flat : engine::Vector3{0, 0, 0};
    engine::Vector3 velocity = forward * amount;
    const float speed = glm::length(velocity);
    // Dividing by speed gives the direction of travel, so a backward move tests the ground behind.
    // Speed is checked first to keep that division valid.
    if (speed > 0 && mover->IsGrounded() && AboutToWalkOffLedge(velocity / speed)) velocity = {0, 0, 0};
    _movementSource->SetMovement(velocity);
}

void AttackAction_MoveActor::SampleTimeOutsideRange(float) {
    _movementSource.reset();
}

void AttackAction_MoveActor::OnDestroy() {
    _movementSource.reset();
}

bool AttackAction_MoveActor::AboutToWalkOffLedge(const engine::Vector3& direction) const {
    const Attack* attack = parentAttack();
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    const engine::Vector3 base = (actor ? actor->transform().position() : transform().position()) +
                                 engine::Vector3{0, kLedgeCastHeight, 0};
    const int ground = engine::LayerMask::GetMask("Ground");
    const auto heightBelow = [ground](const engine::Vector3& from) {
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(from, kLedgeCastRadius, {0, -1, 0}, hit, kLedgeCastLength, ground))
            return hit.point.y;
        return -std::numeric_limits<float>::infinity();
    };
    // A miss counts as ground at minus infinity. Ground level at one unit and 2 m lower at two
    // gives 2 > 1.5, a ledge. If both casts miss, their difference is not a number and compares
    // false, so the second test is what reports the drop.
    const float g1 = heightBelow(base + direction);
    const float g2 = heightBelow(base + direction * 2.0f);
    return g1 - g2 > kLedgeDrop || transform().position().y - g1 > kLedgeDrop;
}
