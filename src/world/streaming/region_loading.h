#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "foundation/gameevents/game_event_info.h"

class PositionData;

namespace Corvo::OpenWorld::RegionLoading {

class Region;       // one streamed area of the world scene
class RegionAgent;  // a point around which the world streams in

// Keyed by handle identity: an entry stays removable after its region or agent has been destroyed.
using RegionSet = std::set<engine::Ref<Region>, engine::RefIdentityOrder<Region>>;
using RegionAgentSet = std::set<engine::Ref<RegionAgent>, engine::RefIdentityOrder<RegionAgent>>;

// The static state of region streaming and the routines that swap or drop the world scene. All
// routines run on the routine host and wait in frames and real seconds, so they go on across scene
// swaps and while game time is frozen.
class RegionLoading {
public:
    // The cap on a continued slot's wait for the player's and the custom values' chunks.
    static constexpr float kSaveWaitSeconds = 20;  // real seconds

    // Start-up hook (after the first scene has loaded): listens to the shared scene-change event.
    static void Initialize();
    // The shared scene-change event: text "SceneName" and, optionally, object "NewPosition", which
    // must be a PositionData (anything else is logged and starts no change).
    static void ReceivedSceneChangeEvent(const Corvo::Common::GameEvents::GameEventInfo& payload);

    // Commands.
    // Swaps the world scene for `sceneName` behind a fade (and a loading screen once the overlay
    // allows one), moving the players to `position` when given, loading a continued slot when one
    // is pending, and showing the world again once its regions are in. Returns at once; the change
    // runs on the routine host in real seconds and frames. A request made while a change runs waits
    // its turn and starts when that change ends. An empty name unloads the old world scene only.
    static void ChangeToScene(std::string sceneName, PositionData* position);
    // Unloads the current world scene through the scene queue once no world-scene change runs:
    // waits while one runs, then one frame, then queues one request that unloads
    // `currentRegionScene` and loads nothing. Used by the return to the main menu.
    static void UnloadAllScenes();

    // Queries.
    // From the call until its request is queued.
    static bool unloadingAllScenes() { return state->_unloadingAllScenes; }
    static bool changingScenes() { return state->_changingScenes; }  // a world-scene change is running
    // Agents may join regions; true at start. The world-scene change switches it off while it swaps
    // the world scene (agents leave regions either way).
    static bool loadRegions() { return state->_loadRegions; }
    // The world scene the last world-scene change loaded; empty: none yet. The return to the main
    // menu does not clear it.
    static const std::string& currentRegionScene() { return state->_currentRegionScene; }

    // The regions whose load or unload routine is running; the world is busy while it is not empty.
    static RegionSet& regionsCurrentlyLoading() { return state->regionsCurrentlyLoading; }

private:
    struct SceneChange {
        std::string sceneName;
        engine::Ref<PositionData> position;  // empty: the players stay where they are
    };

    static void StartChange(SceneChange change);
    static engine::Routine ChangeToSceneRoutine(SceneChange change);
    static engine::Routine UnloadAllScenesRoutine();
    // Waits `seconds` of real time, then runs the callback if there is one.
    static engine::Routine Wait(float seconds, std::function<void()> callback);

    struct State {
        RegionSet regionsCurrentlyLoading;
        bool _loadRegions = true;
        std::string _currentRegionScene;
        bool _changingScenes = false;      // set before the change routine first runs
        bool _unloadingAllScenes = false;  // set before the unload routine first runs
        engine::RoutineHandle _changeToSceneRoutine;
        engine::RoutineHandle _unloadAllScenesRoutine;
        std::deque<SceneChange> _waitingChanges;  // requests made during a change, in order
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::OpenWorld::RegionLoading
