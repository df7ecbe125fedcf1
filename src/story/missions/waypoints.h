#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "story/missions/waypoint.h"

// The global set of waypoints every player's HUD points to. No order is promised; a waypoint is in
// it at most once. Emptied on the return to the main menu.
class Waypoints {
public:
    static const std::vector<std::shared_ptr<Waypoint>>& waypoints() { return state->_waypoints; }
    static bool Contains(const Waypoint* waypoint);

    static void AddWaypoint(std::shared_ptr<Waypoint> waypoint);  // once; none is ignored
    static void RemoveWaypoint(const Waypoint* waypoint);         // absent ones are ignored
    static void ClearAllWaypoints();

    // Start-up hook (after the first scene has loaded): listens to the return to the main menu.
    static void Initialize();

private:
    struct State {
        std::vector<std::shared_ptr<Waypoint>> _waypoints;
    };
    static engine::ManagerState<State> state;
};
