#pragma once

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "story/activities/minigame.h"

class MinigameEvent : public Corvo::Common::Utility::SecureEvent<Minigame*> {};

// The registry of the running minigame. While one runs, trigger volumes and interactables that are
// not marked for minigames stay inert. A minigame whose object is destroyed stops being current.
class Minigames {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    static Minigame* currentMinigame() { return state->_currentMinigame.Get(); }
    static bool inMinigame() { return state->_currentMinigame.Get() != nullptr; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Cancels the running minigame first, makes `minigame` current, initialises it and raises
    // minigameStartedEvent with it. A null minigame is logged and refused.
    static void StartMinigame(Minigame* minigame);
    // The running minigame stops being current (its own Cancel or Complete has run).
    static void ClearCurrentMinigame() { state->_currentMinigame = nullptr; }

    static MinigameEvent& minigameStartedEvent() { return state->_minigameStartedEvent; }

private:
    struct State {
        engine::Ref<Minigame> _currentMinigame;
        MinigameEvent _minigameStartedEvent;
    };
    static engine::ManagerState<State> state;
};
