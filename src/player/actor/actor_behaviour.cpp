#include "player/actor/actor_behaviour.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"

void ActorBehaviour::InitializeBehaviour(Actor* newActor) {
    // Virtual on purpose: the subclass's caching runs before the behaviour counts as initialised.
    AssignActorReferences(newActor);
    SetInitialized(true);
}

void ActorBehaviour::AssignActorReferences(Actor* newActor) {
    actor_ = newActor;
}

void ActorBehaviour::UpdateAndDebug() {
    UpdateBehaviour();
    // Its memory lasts until the end of the frame, but a behaviour its own update destroyed is over.
    if (!IsDestroyed()) DebugBehaviour();
}

// Actors call only initialised behaviours; the world's list of their calls goes out of date.
void ActorBehaviour::SetInitialized(bool initialized) {
    if (initialized == initialized_) return;
    initialized_ = initialized;
    gameObject().world().OnFrameCallsChanged();
}

bool ActorBehaviour::GateAllows(const Gate& gate) const {
    if (const Actor* owner = actor()) return owner->gates().Allows(gate);
    static const GateReader kNoOwners;
    return kNoOwners.Allows(gate);
}
