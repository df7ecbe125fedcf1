#pragma once

#include <memory>
#include <unordered_set>

#include "engine/runtime/manager_state.h"
#include "story/missions/waypoint.h"

// The active waypoints, the ones the HUD draws: a set without order or duplicates. The set shares
// each waypoint with its creator and never changes one.
class Waypoints {
public:
    using WaypointSet = std::unordered_set<std::shared_ptr<Waypoint>>;

    static void AddWaypoint(const std::shared_ptr<Waypoint>& waypoint);     // none is ignored
    static void RemoveWaypoint(const std::shared_ptr<Waypoint>& waypoint);  // one not held is ignored
    static void ClearAllWaypoints();

    static const WaypointSet& waypoints() { return state->_waypoints; }
    static bool Contains(const std::shared_ptr<Waypoint>& waypoint) {
        return state->_waypoints.contains(waypoint);
    }

private:
    struct State {
        WaypointSet _waypoints;
    };
    static engine::ManagerState<State> state;
};
