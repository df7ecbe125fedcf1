#pragma once

#include "player/actor/actor_behaviour.h"

// The strong form's smash. From the start of a smash until it is cancelled the character takes no
// movement input.
class Actor_Smashing : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool smashing() const { return _smashing; }

    // ---- Written by the smash routine (and by tests) ----------------------------------------------
    void SetSmashing(bool smashing) { _smashing = smashing; }

private:
    bool _smashing = false;
};
