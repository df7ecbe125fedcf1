#pragma once

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

namespace Corvo::Common::Utility {

// The empty component whose only role is to own routines that plain classes start.
class CoroutineRunnerObject : public engine::Component {};

// One hidden, persistent host on which plain classes and static managers run routines. The host
// is made on first use and survives every scene change, so its routines outlive the scenes and
// components that started them; callers that must cancel one keep its handle.
class CoroutineRunner {
public:
    // Starts `routine` on the host (made when missing) and runs it to its first wait.
    // Returns an empty handle for an empty routine.
    static engine::RoutineHandle RunCoroutine(engine::Routine routine);
    // Stops a routine started here; ended or unknown routines are ignored. Never makes the host.
    static void StopCoroutine(const engine::RoutineHandle& routine);
    // Makes the scene object "CoroutineRunnerObject" with its component, kept across loads.
    static void CreateObject();

    // The host, or null before first use.
    static CoroutineRunnerObject* host() { return state->_coroutineRunnerObject.Get(); }

private:
    struct State {
        engine::Ref<CoroutineRunnerObject> _coroutineRunnerObject;
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::Utility
