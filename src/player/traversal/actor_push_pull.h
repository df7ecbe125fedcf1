#pragma once

#include "player/actor/actor_behaviour.h"

// The strong form's pushing and pulling of grid crates. While it holds a crate, free running and the
// interaction hold back.
class Actor_PushPull : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool grabbing() const { return _grabbing; }  // a crate is held

    // ---- Written by the push and pull (and by tests) ----------------------------------------------
    void SetGrabbing(bool grabbing) { _grabbing = grabbing; }

private:
    bool _grabbing = false;
};
