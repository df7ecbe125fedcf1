#include "forms/abilities/actor_smashing.h"

#include "forms/abilities/actor_heavy_pick_up.h"
#include "player/traversal/actor_push_pull.h"

void Actor_Smashing::AssignActorReferences(Actor* newActor) {
    MashAbility::AssignActorReferences(newActor);
    _heavyPickUp = GetBehaviour<Actor_HeavyPickUp>();
    _pushPull = GetBehaviour<Actor_PushPull>();
}

bool Actor_Smashing::BusyElsewhere() const {
    if (const Actor_PushPull* crate = _pushPull.Get(); crate && crate->grabbing()) return true;
    if (const Actor_HeavyPickUp* lift = _heavyPickUp.Get(); lift && lift->doingAnything()) return true;
    return false;
}
