/*
 * Detects a moment from the interval between two samples, so a long frame still catches one it
 * stepped over.
 */
#include "combat/attacks/attack_action_event.h"

#include "combat/attacks/attack.h"

void AttackAction_Event::SampleTime(float time) {
    const Attack* attack = parentAttack();
    const bool finished = attack && attack->attackFinished();
    if (previousTime() < _eventTime && _eventTime <= time && !finished) TriggerEvent();
    // Recorded after the test, which needs the older time.
    AttackAction::SampleTime(time);
}

void AttackAction_Event::ResetAction() {
    AttackAction::ResetAction();
    _eventTriggered = false;
}
