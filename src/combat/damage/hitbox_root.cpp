#include "combat/damage/hitbox_root.h"

#include "player/actor/actor.h"
#include "player/multiplayer/multiplayer.h"

bool HitboxRoot::CanDamageTeam(DamageTeam attacker, DamageTeam receiver) {
    if (attacker == receiver) return false;
    const bool players = (attacker == DamageTeam::Player1 && receiver == DamageTeam::Player2) ||
                         (attacker == DamageTeam::Player2 && receiver == DamageTeam::Player1);
    return !players || Multiplayer::canAttackEachOther();
}

Actor* HitboxRoot::parentActor() const {
    return _parentActor.Get();
}

void HitboxRoot::SetParentActor(Actor* actor) {
    _parentActor = actor;
}
