#pragma once

#include "combat/attacks/attack_action_range.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"

class Actor_EnemyAI_Base;

// The spin: while its window is open an enemy's wanted yaw turns at `_rotationSpeed` degrees per
// second times the curve over the window, one way or (randomly, when asked) the other. Players are
// not turned.
class AttackAction_RotateActor : public AttackAction_Range {
public:
    // Caches the enemy brain; with a random direction, one attack in two spins the other way.
    void Initialize(Attack* attack) override;
    float directionMultiplier() const { return _directionMultiplier; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRotationSpeed(float degreesPerSecond) { _rotationSpeed = degreesPerSecond; }
    void SetCurve(engine::AnimationCurve curve) { _curve = std::move(curve); }
    void SetRandomizeDirection(bool randomize) { _randomizeDirection = randomize; }
    void SetDirectionMultiplier(float multiplier) { _directionMultiplier = multiplier; }

protected:
    void SampleTimeInRange(float time) override;

private:
    float _rotationSpeed = 0;  // degrees per second
    engine::AnimationCurve _curve = engine::AnimationCurve::Constant(0, 1, 1);
    bool _randomizeDirection = false;
    float _directionMultiplier = 1;
    engine::Ref<Actor_EnemyAI_Base> _enemyAI;
};
