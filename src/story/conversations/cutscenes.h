#pragma once

#include "engine/runtime/manager_state.h"

// Whether a cutscene plays. The scooter stays away, the legacy mover holds still and the interaction
// holds back while it does.
class Cutscenes {
public:
    static bool inCutscene() { return state->_inCutscene; }  // false at start

    // ---- Written by the cutscenes (and by tests) --------------------------------------------------
    static void SetInCutscene(bool inCutscene) { state->_inCutscene = inCutscene; }

private:
    struct State {
        bool _inCutscene = false;
    };
    static engine::ManagerState<State> state;
};
