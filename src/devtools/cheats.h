#pragma once

#include "engine/runtime/manager_state.h"

// The developer cheats. God mode (oneBlowMode): players take no damage from hits, their hurtbox hits
// deal ten thousand times the damage and burning enemies burn fifty times as fast.
class Cheats {
public:
    static bool oneBlowMode() { return state->_oneBlowMode; }  // off at start
    static void SetOneBlowMode(bool on) { state->_oneBlowMode = on; }

private:
    struct State {
        bool _oneBlowMode = false;
    };
    static engine::ManagerState<State> state;
};
