#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"

// Releases the assets that nothing references any more, one release at a time. Called after large
// content has been unloaded or replaced (menus, world-scene changes).
class Memory {
public:
    // Starts a release when none is running; a call while one runs does nothing.
    static void BeginUnloadUnusedAssets();
    static bool unloading() { return state->_unloading; }  // a release is running

private:
    static engine::Routine UnloadUnusedAssetsRoutine();

    struct State {
        bool _unloading = false;
    };
    static engine::ManagerState<State> state;
};
