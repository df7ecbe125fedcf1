/*
 * Holds the shared list of waypoints and guards its entries on the way in. A start-up hook ties
 * the clearing of the list to the quit-to-menu event.
 */
#include "story/missions/waypoints.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"

engine::ManagerState<Waypoints::State> Waypoints::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Waypoints.Initialize",
                                &Waypoints::Initialize);
}  // namespace

bool Waypoints::Contains(const Waypoint* waypoint) {
    const std::vector<std::shared_ptr<Waypoint>>& all = state->_waypoints;
    return waypoint &&
           std::any_of(all.begin(), all.end(), [waypoint](const auto& w) { return w.get() == waypoint; });
}

void Waypoints::AddWaypoint(std::shared_ptr<Waypoint> waypoint) {
    // Refusing null and repeats here lets one removal take a waypoint out completely.
    if (!waypoint || Contains(waypoint.get())) return;
    state->_waypoints.push_back(std::move(waypoint));
}

void Waypoints::RemoveWaypoint(const Waypoint* waypoint) {
    // Compares addresses without reading through the pointer, so null or an unknown waypoint
    // matches nothing.
    std::erase_if(state->_waypoints,
                  [waypoint](const std::shared_ptr<Waypoint>& w) { return w.get() == waypoint; });
}

void Waypoints::ClearAllWaypoints() {
    // Drops the list's share of each waypoint; a creator that still holds its own pointer keeps
    // the object alive.
    state->_waypoints.clear();
}

void Waypoints::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&Waypoints::ClearAllWaypoints);
}
