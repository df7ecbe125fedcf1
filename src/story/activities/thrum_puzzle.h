#pragma once

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"

// The controller of a rhythm puzzle room, on the room's template. At most one room is current; while
// one is, the hero runs and jumps less far and the scooter stays away. A room whose object is
// destroyed stops being current.
class ThrumPuzzle : public engine::Component {
public:
    // ---- Static state -----------------------------------------------------------------------------
    static ThrumPuzzle* current() { return state->_current.Get(); }  // the room in use, or none
    static bool inPuzzle() { return state->_current.Get() != nullptr; }

    // ---- Written by entering and leaving a room (and by tests) ------------------------------------
    static void SetCurrent(ThrumPuzzle* room) { state->_current = room; }

private:
    struct State {
        engine::Ref<ThrumPuzzle> _current;
    };
    static engine::ManagerState<State> state;
};
