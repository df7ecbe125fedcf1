/*
 * Puts up to three holds on the actor's mover while the window is open: movement, facing and, if
 * asked, gravity. Initialize finds the mover, in-range samples create whatever hold is missing,
 * and out-of-range samples or destruction drop them all. Without a mover the step does nothing.
 */
#include "combat/attacks/attack_action_disable_movement.h"

#include "combat/attacks/attack.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

AttackAction_DisableMovement::~AttackAction_DisableMovement() = default;

void AttackAction_DisableMovement::Initialize(Attack* attack) {
    AttackAction_Range::Initialize(attack);
    // A window from 0 to 0.4 becomes 0.001 to 0.4; one that starts at 0.2 is left alone.
    if (_allowTurnAtStart && range().x < kTurnWindowStart) SetRange({kTurnWindowStart, range().y});
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    _movement = actor ? actor->GetBehaviour<Actor_Movement>() : nullptr;
}

void AttackAction_DisableMovement::SampleTimeInRange(float) {
    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    if (!_movementSource) {
        _movementSource = std::make_unique<MovementSource>(
            engine::Vector3{0, 0, 0}, nullptr, MovementPriorityLevel::AttackMotion,
            MovementSource::MotionType::Override, "Attack disable");
        mover->movementGroup().AddMovementSource(_movementSource.get());
    }
    // Created once per window, so the yaw is captured on the first in-range sample and later
    // changes to the mover's target do not alter it.
    if (!_rotationSource) {
        _rotationSource = std::make_unique<RotationSource>(
            mover->targetYawAngle(), RotationPriorityLevel::Attacking, "Attack Disable", kRotationSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }
    if (_freezeGravity && !_gravityFreeze) {
        _gravityFreeze = std::make_unique<GravityFreeze>("Attack disable");
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }
}

void AttackAction_DisableMovement::SampleTimeOutsideRange(float) {
    Release();
}

void AttackAction_DisableMovement::OnDestroy() {
    Release();
}

// Resetting an empty pointer does nothing, so this can run on every out-of-range sample.
void AttackAction_DisableMovement::Release() {
    _movementSource.reset();
    _rotationSource.reset();
    _gravityFreeze.reset();
}

void AttackAction_DisableMovement::AlignRotation(float yaw) {
    // With no facing held the call is dropped, not remembered for the next window.
    if (_rotationSource) _rotationSource->SetRotation(yaw);
}
