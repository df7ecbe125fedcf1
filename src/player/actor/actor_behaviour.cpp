#include "player/actor/actor_behaviour.h"

#include "player/actor/actor.h"

void ActorBehaviour::InitializeBehaviour(Actor* newActor) {
    // Virtual on purpose: the subclass's caching runs before the behaviour counts as initialised.
    AssignActorReferences(newActor);
    initialized_ = true;
}

void ActorBehaviour::AssignActorReferences(Actor* newActor) {
    actor_ = newActor;
}
