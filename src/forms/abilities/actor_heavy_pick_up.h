#pragma once

#include "player/actor/actor_behaviour.h"

// The strong form's lifting and throwing. While it is busy, the character does not jump.
class Actor_HeavyPickUp : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    // A pick-up, drop or throw is running, or an object is held.
    bool doingAnything() const { return _doingAnything; }

    // ---- Written by the lifting routines (and by tests) -------------------------------------------
    void SetDoingAnything(bool doingAnything) { _doingAnything = doingAnything; }

private:
    bool _doingAnything = false;
};
