/*
 * Reads and sets the actor reference where Actor's full definition is included.
 */
#include "combat/attacks/attack_target.h"

#include "player/actor/actor.h"

Actor* AttackTarget::actor() const {
    return _actor.Get();
}

void AttackTarget::SetActor(Actor* actor) {
    _actor = actor;
}
