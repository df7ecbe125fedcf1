#pragma once

#include "player/actor/actor_behaviour.h"

// Rail grinding of the speed form. Others read whether it grinds: a grinding character does not
// switch forms.
class Actor_RailGrind : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool grinding() const { return _grinding; }

    // ---- Written by the grind (and by tests) ------------------------------------------------------
    void SetGrinding(bool grinding) { _grinding = grinding; }

private:
    bool _grinding = false;
};
