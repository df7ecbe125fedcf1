#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_info.h"

// Takes a game in progress back to the main menu and tells every manager to forget the game. The
// shared quit game event starts it once the splash scene has gone; the return fades out, closes the
// game menu, unloads the world and every game scene, loads "MainMenu" with "Overworld" behind it,
// raises quitToMenuEvent and fades back in. Every wait is in real time or frames, so it runs while
// game time is frozen.
class Quitting {
public:
    // Start-up hook, registration phase: listens to the shared quit event, and to scene unloads
    // for the end of the splash scene.
    static void Initialize();

    // Answers the quit event: a true "titleScreen" flag makes the main menu open at its title
    // screen again (applied even when no return starts); then returns when quitting is allowed.
    static void ReceiveQuitTOMenuEvent(const Corvo::Common::GameEvents::GameEventInfo& payload);
    // Starts the return on the routine host. A call while a return runs is ignored (with a warning),
    // so managers are told once per return.
    static void QuitToMenu();

    // Raised once per return, after "MainMenu" is the active scene and before the fade back in;
    // managers clear their state on it.
    static Corvo::Common::Utility::SecureEvent<>& quitToMenuEvent() { return state->_quitToMenuEvent; }

    static bool canQuit() { return state->_canQuit; }      // the splash scene has been unloaded once
    static bool returning() { return state->_returning; }  // a return is running

private:
    static engine::Routine QuitToMenuRoutine();

    struct State {
        bool _canQuit = false;
        bool _returning = false;  // from QuitToMenu to the end of its routine
        Corvo::Common::Utility::SecureEvent<> _quitToMenuEvent;
    };
    static engine::ManagerState<State> state;
};
