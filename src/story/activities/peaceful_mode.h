#pragma once

#include "engine/runtime/manager_state.h"

namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// The global flag that keeps enemies from spawning: spawn points and groups do nothing and no
// citizen encounter starts while it is set. The delivery and the race switch it on for their time;
// designers set it through the shared peaceful-mode event; the return to the main menu clears it.
class PeacefulMode {
public:
    static bool enabled() { return state->_enabled; }  // false at start
    static void Enable() { state->_enabled = true; }
    static void Disable() { state->_enabled = false; }

    // Start-up hook (after the code is loaded): the shared event (flag "Enabled" is the new value)
    // and the return to the main menu.
    static void Initialize();

private:
    static void SetPeacefulModeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    struct State {
        bool _enabled = false;
    };
    static engine::ManagerState<State> state;
};
