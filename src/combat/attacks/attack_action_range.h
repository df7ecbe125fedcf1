#pragma once

#include "combat/attacks/attack_action.h"
#include "engine/core/math.h"

// A window step: acts while the attack's time lies inside its range and the attack has not
// finished; every other sample (before, after, and the finished one) goes to the outside call, so a
// window always closes.
class AttackAction_Range : public AttackAction {
public:
    void SampleTime(float time) override;  // in or outside the window, then records the time
    // The time mapped from the range's start..end to 0..1, clamped; 0 for an empty range.
    float GetNormalizedTimeInRange(float time) const;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRange(const engine::Vector2& range) { _range = range; }
    const engine::Vector2& range() const { return _range; }  // seconds: start, end (inclusive)

protected:
    virtual void SampleTimeInRange(float) {}
    virtual void SampleTimeOutsideRange(float) {}

private:
    engine::Vector2 _range{0, 0};
};
