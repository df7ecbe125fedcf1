#pragma once

#include "engine/runtime/manager_state.h"

// The global flag that keeps enemies from spawning (the delivery and the race switch it on).
class PeacefulMode {
public:
    static bool enabled() { return state->_enabled; }
    static void Enable() { state->_enabled = true; }
    static void Disable() { state->_enabled = false; }

private:
    struct State {
        bool _enabled = false;
    };
    static engine::ManagerState<State> state;
};
