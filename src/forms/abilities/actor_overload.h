#pragma once

#include "player/actor/actor_behaviour.h"

// The electric form's overload ability. While it holds a target the character takes no movement
// input.
class Actor_Overload : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool overloading() const { return _overloading; }  // an overload target is held

    // ---- Written by the overload routine (and by tests) -------------------------------------------
    void SetOverloading(bool overloading) { _overloading = overloading; }

private:
    bool _overloading = false;
};
