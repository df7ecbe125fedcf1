#pragma once

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "story/activities/minigame.h"

namespace engine {
class Prefab;
}
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

class MinigameEvent : public Corvo::Common::Utility::SecureEvent<Minigame*> {};

// The registry of the running minigame: at most one at a time, started from the designers' start
// event (or by code), ended only here. While one runs, trigger volumes and interactables that are
// not marked for minigames stay inert. A minigame whose object is destroyed by other means (its
// scene unloaded) simply stops being current.
class Minigames {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    static Minigame* currentMinigame() { return state->_currentMinigame.Get(); }
    static bool inMinigame() { return state->_currentMinigame.Get() != nullptr; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Cancels the running minigame first (its object goes), makes `minigame` current, initialises it
    // and raises minigameStartedEvent with it. None is refused with an error.
    static void StartMinigame(Minigame* minigame);
    // Instantiates the template at the world origin, unturned, and starts the Minigame on its root.
    // No template, or none on the root, is refused with an error (the copy is removed again).
    static void SpawnMinigame(const engine::Prefab* minigamePrefab);
    // With a minigame running: it leaves the registry, its Cancel (or Complete) runs and its scene
    // object is destroyed. A minigame started from inside those triggers stays current. Nothing
    // running: nothing happens.
    static void CancelCurrentMinigame();
    static void CompleteCurrentMinigame();

    static MinigameEvent& minigameStartedEvent() { return state->_minigameStartedEvent; }

    // ---- Lifecycle --------------------------------------------------------------------------------
    // Start-up hook (after the first scene has loaded): the shared start, complete and cancel events,
    // and the return to the main menu (which cancels).
    static void Initialize();

private:
    enum class Ending { Cancel, Complete };
    static void End(Ending ending);
    static void StartMinigameReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    struct State {
        engine::Ref<Minigame> _currentMinigame;
        MinigameEvent _minigameStartedEvent;
    };
    static engine::ManagerState<State> state;
};
