#pragma once

#include "player/actor/actor_behaviour.h"

// A player's fall back into play after death. In two-player mode a player is first downed, waiting
// for a revive or a reset; the "can start" tests of his actions refuse meanwhile.
class Actor_DeathReset : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool downed() const { return _downed; }

    // ---- Written by the death reset (and by tests) ------------------------------------------------
    void SetDowned(bool downed) { _downed = downed; }

private:
    bool _downed = false;
};
