/*
 * Keeps a step's link to its attack and its last sampled time, which derived steps compare with
 * the new one.
 */
#include "combat/attacks/attack_action.h"

#include "combat/attacks/attack.h"

Attack* AttackAction::parentAttack() const {
    return _parentAttack.Get();
}

void AttackAction::Initialize(Attack* attack) {
    _parentAttack = attack;
}

void AttackAction::SampleTime(float time) {
    _previousTime = time;
}

void AttackAction::ResetAction() {
    _previousTime = kNotSampled;
}
