#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"

namespace Corvo::OpenWorld::RegionLoading {

class Region;  // one streamed area of the world scene

// Orders regions by handle identity, so an entry stays distinct (and removable) after its region
// has been destroyed, and a new region in reused memory never matches it.
struct RegionHandleOrder {
    bool operator()(const engine::Ref<Region>& a, const engine::Ref<Region>& b) const {
        const engine::ObjectHandle& x = a.handle();
        const engine::ObjectHandle& y = b.handle();
        if (x.identityKey() != y.identityKey())
            return std::less<const void*>()(x.identityKey(), y.identityKey());
        return x.identityGeneration() < y.identityGeneration();
    }
};
using RegionSet = std::set<engine::Ref<Region>, RegionHandleOrder>;

// The static state of region streaming and the routines that swap or drop the world scene. All
// routines run on the routine host and wait in frames, so they go on across scene swaps and while
// game time is frozen.
class RegionLoading {
public:
    // Commands.
    // Unloads the current world scene through the scene queue once no world-scene change runs:
    // waits while one runs, then one frame, then queues one request that unloads
    // `currentRegionScene` and loads nothing. Used by the return to the main menu.
    static void UnloadAllScenes();

    // Queries.
    // From the call until its request is queued.
    static bool unloadingAllScenes() { return state->_unloadingAllScenes; }
    static bool changingScenes() { return state->_changingScenes; }  // a world-scene change is running
    static bool loadRegions() { return state->_loadRegions; }        // agents may join regions; true at start
    static const std::string& currentRegionScene() { return state->_currentRegionScene; }  // empty: none yet

    // The regions whose load or unload routine is running; the world is busy while it is not empty.
    static RegionSet& regionsCurrentlyLoading() { return state->regionsCurrentlyLoading; }

    // Written by the world-scene change: the world scene it loaded last. The return to the main
    // menu does not clear it.
    static void SetCurrentRegionScene(std::string sceneName) {
        state->_currentRegionScene = std::move(sceneName);
    }

private:
    static engine::Routine UnloadAllScenesRoutine();

    struct State {
        RegionSet regionsCurrentlyLoading;
        bool _loadRegions = true;
        std::string _currentRegionScene;
        bool _changingScenes = false;      // set before the change routine first runs
        bool _unloadingAllScenes = false;  // set before the unload routine first runs
        engine::RoutineHandle _changeToSceneRoutine;
        engine::RoutineHandle _unloadAllScenesRoutine;
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::OpenWorld::RegionLoading
