#pragma once

#include <deque>
#include <set>
#include <string>

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "foundation/flow/scene_transition_request.h"

namespace Corvo::Common::Utility {

// The one queue through which every scene but the first and "Master" is loaded and unloaded.
// Requests are served strictly one at a time, in the order made, on the routine host; each scene
// of a request is unloaded or loaded (always additively) only after the previous one finished, and
// every request takes at least one frame. All waits are frames, so the queue runs while game time
// is frozen.
class SceneTransition {
public:
    // Commands.
    // Queues the request; when idle, serves it at once up to its first wait, inside this call.
    static void Transition(SceneTransitionRequest request);

    // Queries.
    static bool transitioning() { return state->_serving; }  // from a Transition until the queue is empty
    static bool SceneIsLoaded(const std::string& name) { return state->_loadedScenes.count(name) != 0; }
    static size_t waitingRequests() { return state->_sceneTransitionRequests.size(); }  // not yet served

private:
    static engine::Routine ServeRequests();

    struct State {
        std::set<std::string> _loadedScenes;  // loaded or found loaded here, not unloaded since
        std::deque<SceneTransitionRequest> _sceneTransitionRequests;  // waiting their turn
        engine::RoutineHandle _transitionRoutine;                     // the serving routine, while serving
        bool _serving = false;  // set before the serving routine first runs
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::Utility
