#pragma once

#include "player/actor/actor_behaviour.h"

// The player's dodge: a short dash during which he cannot be damaged and cannot attack.
class Actor_Dodge : public ActorBehaviour {
public:
    bool dodging() const { return _dodging; }  // a dash is under way

    // ---- Written by the dash (and by tests) -------------------------------------------------------
    void SetDodging(bool dodging) { _dodging = dodging; }

private:
    bool _dodging = false;
};
