#include "story/missions/waypoints.h"

engine::ManagerState<Waypoints::State> Waypoints::state;

void Waypoints::AddWaypoint(const std::shared_ptr<Waypoint>& waypoint) {
    if (waypoint) state->_waypoints.insert(waypoint);
}

void Waypoints::RemoveWaypoint(const std::shared_ptr<Waypoint>& waypoint) {
    state->_waypoints.erase(waypoint);
}

void Waypoints::ClearAllWaypoints() {
    state->_waypoints.clear();
}
