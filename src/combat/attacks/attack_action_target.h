#pragma once

#include "combat/attacks/attack_action_range.h"
#include "engine/core/object.h"

class Actor_Targeting;

// While its window is open, an attacker with a lock-on and no current target looks for one; the
// target is let go when the window closes or the step goes.
class AttackAction_Target : public AttackAction_Range {
public:
    void Initialize(Attack* attack) override;  // caches the actor's lock-on
    engine::Color GetActionColor() const override { return {0, 0, 0, 0}; }

protected:
    void SampleTimeInRange(float time) override;
    void SampleTimeOutsideRange(float time) override;

private:
    void OnDestroy() override;

    engine::Ref<Actor_Targeting> _targeting;
};
