#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"

// The controller of a rhythm puzzle room, on the room's template. At most one room is current; while
// one is, the hero runs and jumps less far and the scooter stays away. A room whose object is
// destroyed stops being current.
class ThrumPuzzle : public engine::Component {
public:
    // ---- Static state -----------------------------------------------------------------------------
    static ThrumPuzzle* current() { return _current.Get(); }  // the room in use, or none
    static bool inPuzzle() { return _current.Get() != nullptr; }

    // ---- Written by entering and leaving a room (and by tests) ------------------------------------
    static void SetCurrent(ThrumPuzzle* room) { _current = room; }

    static void ResetState() { _current = nullptr; }

private:
    static inline engine::Ref<ThrumPuzzle> _current;
};
