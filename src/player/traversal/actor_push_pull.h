#pragma once

#include "player/actor/actor_behaviour.h"

// The strong form's pushing and pulling of grid crates. While it holds a crate, free running and the
// interaction hold back.
class Actor_PushPull : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool grabbing() const { return _grabbing; }  // a crate is held
    bool hovering() const { return _hovering; }  // a crate is in reach

    // ---- Written by the push and pull (and by tests) ----------------------------------------------
    void SetGrabbing(bool grabbing) { _grabbing = grabbing; }
    void SetHovering(bool hovering) { _hovering = hovering; }

private:
    bool _grabbing = false;
    bool _hovering = false;
};
