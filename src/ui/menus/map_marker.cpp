/*
 * Keeps one shared, ordered list of map markers, filled and emptied through static calls. A
 * start-up hook registers the listener that clears it on quitting to the menu.
 */
#include "ui/menus/map_marker.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"

engine::ManagerState<MapMarker::State> MapMarker::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "MapMarker.Initialize",
                                &MapMarker::Initialize);
}  // namespace

void MapMarker::AddMapMarker(std::shared_ptr<MapMarker> marker) {
    if (!marker) return;
    std::vector<std::shared_ptr<MapMarker>>& markers = state->_allMapMarkers;
    // Compares pointers, so two separate markers with equal fields both stay in the list.
    if (std::find(markers.begin(), markers.end(), marker) != markers.end()) return;
    markers.push_back(std::move(marker));
}

void MapMarker::RemoveMapMarker(const MapMarker* marker) {
    std::erase_if(state->_allMapMarkers,
                  [marker](const std::shared_ptr<MapMarker>& m) { return m.get() == marker; });
}

void MapMarker::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&MapMarker::QuitReceived);
}

void MapMarker::QuitReceived() {
    // Drops only the list's share; markers still held elsewhere live on.
    state->_allMapMarkers.clear();
}
