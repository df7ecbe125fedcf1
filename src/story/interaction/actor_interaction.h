#pragma once

#include "player/actor/actor_behaviour.h"
#include "story/interaction/interactable.h"

// An actor's use of interactable objects. Others read whether it is interacting: while it is, the
// character neither switches forms nor starts abilities.
class Actor_Interaction : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool interacting() const { return _interacting; }
    InteractionEvent& interactEvent() { return _interactEvent; }  // an interaction starts, with its object

    // ---- Written by the interaction (and by tests) ------------------------------------------------
    void SetInteracting(bool interacting) { _interacting = interacting; }

private:
    bool _interacting = false;
    InteractionEvent _interactEvent;
};
