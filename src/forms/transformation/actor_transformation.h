#pragma once

#include "player/actor/actor_behaviour.h"

// A player's form switch and its form-selection wheel. Other behaviours read whether the wheel is
// open: while it is, the character neither jumps nor takes movement input.
class Actor_Transformation : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool selectionWheelOpen() const { return _selectionWheelOpen; }  // this player's wheel is open

    // ---- Written by the selection wheel (and by tests) --------------------------------------------
    void SetSelectionWheelOpen(bool open) { _selectionWheelOpen = open; }

private:
    bool _selectionWheelOpen = false;
};
