#pragma once

#include <memory>

#include "combat/attacks/attack_action_range.h"
#include "engine/core/object.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Movement;

// Holds the attacker still while its window is open: a zero movement that overrides his own, his
// facing held at the yaw he was turning to, and, when asked, his gravity frozen. Everything it
// holds is released when the window closes or the step goes.
class AttackAction_DisableMovement : public AttackAction_Range {
public:
    static constexpr float kTurnWindowStart = 0.001f;  // seconds: the earliest start that lets the actor turn
    static constexpr float kRotationSmoothing = 10;    // hundredths of a second

    // Caches the actor's mover. With a turn at the start allowed, a window opening before
    // kTurnWindowStart opens at it, so the sample at time 0 falls outside and the actor still turns
    // in the attack's first frame.
    void Initialize(Attack* attack) override;
    void AlignRotation(float yaw);  // degrees: the held facing, when one is held

    // ---- Queries ----------------------------------------------------------------------------------
    const MovementSource* movementSource() const { return _movementSource.get(); }
    const RotationSource* rotationSource() const { return _rotationSource.get(); }
    const GravityFreeze* gravityFreeze() const { return _gravityFreeze.get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAllowTurnAtStart(bool allow) { _allowTurnAtStart = allow; }
    void SetFreezeGravity(bool freeze) { _freezeGravity = freeze; }

    ~AttackAction_DisableMovement() override;

    engine::Color GetActionColor() const override { return {0, 0, 0, 0}; }

protected:
    void SampleTimeInRange(float time) override;
    void SampleTimeOutsideRange(float time) override;

private:
    void OnDestroy() override;
    void Release();

    bool _allowTurnAtStart = true;
    bool _freezeGravity = false;
    engine::Ref<Actor_Movement> _movement;
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;
};
