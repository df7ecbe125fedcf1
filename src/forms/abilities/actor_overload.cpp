#include "forms/abilities/actor_overload.h"

#include "player/traversal/actor_grapple.h"

void Actor_Overload::AssignActorReferences(Actor* newActor) {
    MashAbility::AssignActorReferences(newActor);
    _grapple = GetBehaviour<Actor_Grapple>();
}

bool Actor_Overload::BusyElsewhere() const {
    const Actor_Grapple* grapple = _grapple.Get();
    return grapple && grapple->currentState() != Actor_Grapple::GrappleState::Chilling;
}
