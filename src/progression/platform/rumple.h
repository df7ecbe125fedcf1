#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"

// Gamepad rumble for the whole game: a player's camera shake asks for a rumble of that player's pad
// with the shake amount as power. It honours the rumble option and stays still while game time is
// paused. The vibration itself belongs to the target's rumble feature; with none in the platform
// registry a rumble is a routine on the routine host that only waits one frame.
class Rumple {
public:
    // Start-up hook (after the first scene has loaded): stops on the shared pause event, and stops
    // and refuses rumbles while game time is paused.
    static void Initialize();

    // Starts a rumble of pad `controller` (0..3) with `power`, when the option is on and rumble is
    // allowed; the new routine replaces the stored one, which keeps running.
    static void PerformRumple(int controller, float power);
    // Stops the stored routine.
    static void StopRumple();

    static engine::RoutineHandle rumbleRoutine() { return state->_rumbleRoutine; }  // the latest started
    static bool canRumble() { return state->_canRumble; }

private:
    static engine::Routine RumbleRoutine(int controller, float power);
    static void TimePaused();
    static void TimeResumed() { state->_canRumble = true; }

    struct State {
        engine::RoutineHandle _rumbleRoutine;
        bool _canRumble = true;
    };
    static engine::ManagerState<State> state;
};
