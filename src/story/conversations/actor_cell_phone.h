#pragma once

#include "player/actor/actor_behaviour.h"

// The player's phone. While a call rings the player may not attack.
class Actor_CellPhone : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool cellPhoneRinging() const { return _cellPhoneRinging; }  // the first queued call rings now

    // ---- Written by the call routine (and by tests) -----------------------------------------------
    void SetCellPhoneRinging(bool ringing) { _cellPhoneRinging = ringing; }

private:
    bool _cellPhoneRinging = false;
};
