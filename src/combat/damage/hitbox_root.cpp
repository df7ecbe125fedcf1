#include "combat/damage/hitbox_root.h"

#include "player/actor/actor.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"

bool HitboxRoot::CanDamageTeam(DamageTeam attacker, DamageTeam receiver) {
    if (attacker == receiver) return false;
    const bool players = (attacker == DamageTeam::Player1 && receiver == DamageTeam::Player2) ||
                         (attacker == DamageTeam::Player2 && receiver == DamageTeam::Player1);
    if (!players) return true;
    if (!Multiplayer::canAttackEachOther()) return false;
    // Asked only here, so a world without the configuration asset reports it only when it matters.
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    return !(config && config->forceDax);
}

Actor* HitboxRoot::parentActor() const {
    return _parentActor.Get();
}

void HitboxRoot::SetParentActor(Actor* actor) {
    _parentActor = actor;
}
