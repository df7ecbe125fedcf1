#pragma once

#include "player/actor/actor_behaviour.h"

// The rhythm-puzzle-room behaviour of a player. While any of its three states holds, the
// character does not jump.
class Actor_LordThrum : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool inTrance() const { return _inTrance; }    // held by a trance tile
    bool boogieing() const { return _boogieing; }  // its boogie-tile queue is not empty
    bool grabbing() const { return _grabbing; }    // holds a push-cart edge

    // ---- Written by the puzzle room (and by tests) ------------------------------------------------
    void SetInTrance(bool inTrance) { _inTrance = inTrance; }
    void SetBoogieing(bool boogieing) { _boogieing = boogieing; }
    void SetGrabbing(bool grabbing) { _grabbing = grabbing; }

private:
    bool _inTrance = false;
    bool _boogieing = false;
    bool _grabbing = false;
};
