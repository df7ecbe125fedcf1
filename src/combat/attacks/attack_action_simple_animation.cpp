/*
 * Starts a linked SimpleAnimation when the step triggers, after the base trigger has run; with
 * none linked, only the base part happens.
 */
#include "combat/attacks/attack_action_simple_animation.h"

#include "foundation/utility/simple_animation.h"

using Corvo::Common::Utility::SimpleAnimation;

void AttackAction_SimpleAnimation::SetSimpleAnimation(SimpleAnimation* animation) {
    _simpleAnimation = animation;
}

void AttackAction_SimpleAnimation::TriggerEvent() {
    AttackAction_Event::TriggerEvent();
    if (SimpleAnimation* animation = _simpleAnimation.Get()) animation->Play();
}
