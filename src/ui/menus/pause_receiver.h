#pragma once

#include <memory>

#include "engine/runtime/manager_state.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/gameevents/game_event_info.h"

// Turns the shared pause and unpause game events into the global `paused` flag and a game-time
// freeze tagged "Pause". Gameplay reads `paused`: the character action sets stay disabled, attacks,
// interaction and jumps refuse meanwhile.
class PauseReceiver {
public:
    static bool paused() { return state->_paused; }  // false at start

    // Start-up hook (after the first scene has loaded): listens to the global references' pause and
    // unpause events and to the return to the main menu.
    static void Initialize();

    // Pauses once: a second call while paused does nothing.
    static void Pause();
    // Unpauses once, releasing the freeze; does nothing while not paused.
    static void Unpause();

    static void ReceivePauseEvent(
        const Corvo::Common::GameEvents::GameEventInfo& payload);  // payload ignored
    static void ReceiveUnpauseEvent(
        const Corvo::Common::GameEvents::GameEventInfo& payload);  // payload ignored
    static void QuitReceived();                                    // the return to the main menu: unpauses

private:
    struct State {
        bool _paused = false;
        std::unique_ptr<GameTimeFreeze> _timeFreeze;  // held while paused
        // A new runtime's game time forgets this run's tokens by its own reset; releasing this one
        // must not tell this run's listeners that time runs again.
        ~State() {
            if (_timeFreeze) _timeFreeze->destroyEvent().RemoveAllListeners();
        }
    };
    static engine::ManagerState<State> state;
};
