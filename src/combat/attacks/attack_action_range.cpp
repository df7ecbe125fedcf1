/*
 * Sends each sample to exactly one of two hooks, inside or outside the window, and only then
 * passes the time to the base class.
 */
#include "combat/attacks/attack_action_range.h"

#include <algorithm>

#include "combat/attacks/attack.h"

void AttackAction_Range::SampleTime(float time) {
    const Attack* attack = parentAttack();
    const bool finished = attack && attack->attackFinished();
    if (_range.x <= time && time <= _range.y && !finished)
        SampleTimeInRange(time);
    else
        SampleTimeOutsideRange(time);
    AttackAction::SampleTime(time);
}

float AttackAction_Range::GetNormalizedTimeInRange(float time) const {
    const float span = _range.y - _range.x;
    // An empty or reversed range cannot be divided by: it gives 0 before its end and 1 from there
    // on.
    if (!(span > 0)) return time >= _range.y ? 1.0f : 0.0f;
    return std::clamp((time - _range.x) / span, 0.0f, 1.0f);
}
