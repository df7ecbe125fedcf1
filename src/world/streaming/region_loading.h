#pragma once

#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"

namespace Corvo::OpenWorld::RegionLoading {

class Region;       // one streamed area of the world scene
class RegionAgent;  // a point around which the world streams in

// Keyed by handle identity: an entry stays removable after its region or agent has been destroyed.
using RegionSet = std::set<engine::Ref<Region>, engine::RefIdentityOrder<Region>>;
using RegionAgentSet = std::set<engine::Ref<RegionAgent>, engine::RefIdentityOrder<RegionAgent>>;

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

    // Written by the world-scene change, which switches joining off while it swaps the world scene.
    // Agents leave regions either way.
    static void SetLoadRegions(bool load) { state->_loadRegions = load; }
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
