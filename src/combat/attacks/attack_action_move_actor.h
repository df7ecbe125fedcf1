#pragma once

#include <memory>

#include "combat/attacks/attack_action_range.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/movement/movement_source.h"

class Actor_Movement;
class Actor_Targeting;

// The lunge: while its window is open the attacker moves along his forward direction (his lock-on's
// facing when he has one) at `_zMovementAmount` times the curve over the window (metres per
// second), except over a drop while he stands on the ground. A forward lunge at a held lock-on
// target stops at it and turns back toward one behind. Only an actor with a mover lunges.
class AttackAction_MoveActor : public AttackAction_Range {
public:
    static constexpr float kLedgeDrop = 1.5f;     // metres of fall ahead that count as a ledge
    static constexpr float kLedgeCastHeight = 3;  // metres above the actor the ground tests start
    static constexpr float kLedgeCastRadius = 0.1f;
    static constexpr float kLedgeCastLength = 10;  // metres
    static constexpr float kStopAtTarget = 0.1f;   // metres ahead of the target's edge where a lunge stops

    void Initialize(Attack* attack) override;  // caches the actor's mover and lock-on

    // True when a step along the unit ground direction `direction` would carry the actor over a
    // drop: the ground two units ahead lies more than kLedgeDrop below that one unit ahead, or the
    // ground one unit ahead lies more than kLedgeDrop below this step (or there is none).
    virtual bool AboutToWalkOffLedge(const engine::Vector3& direction) const;

    const MovementSource* movementSource() const { return _movementSource.get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetZMovementAmount(float metresPerSecond) { _zMovementAmount = metresPerSecond; }
    void SetMovementCurve(engine::AnimationCurve curve) { _movementCurve = std::move(curve); }

    ~AttackAction_MoveActor() override;

    engine::Color GetActionColor() const override { return {0, 0, 0, 0}; }

protected:
    void SampleTimeInRange(float time) override;
    void SampleTimeOutsideRange(float time) override;

private:
    void OnDestroy() override;

    float _zMovementAmount = 0;  // metres per second at a curve value of 1
    engine::AnimationCurve _movementCurve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Targeting> _targeting;
    std::unique_ptr<MovementSource> _movementSource;
};
