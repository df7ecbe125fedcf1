#pragma once

#include "player/actor/actor_behaviour.h"

// The beast form's roar. While it roars, attacks, dodges, free running, interaction and the phone
// hold back.
class Actor_Roar : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool roaring() const { return _roaring; }  // a roar runs

    // ---- Written by the roar routine (and by tests) -----------------------------------------------
    void SetRoaring(bool roaring) { _roaring = roaring; }

private:
    bool _roaring = false;
};
