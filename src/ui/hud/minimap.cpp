/*
 * Keeps one shared list of minimap markers, told apart by address, and raises markersUpdated once
 * an add or removal is done, so listeners that read markers() see the new set. A start-up hook
 * subscribes QuitReceived, which empties the list.
 */
#include "ui/hud/minimap.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"

engine::ManagerState<Minimap::State> Minimap::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Minimap.Initialize",
                                &Minimap::Initialize);
}  // namespace

void Minimap::AddMarker(std::shared_ptr<MinimapMarker> marker) {
    if (!marker) return;
    std::vector<std::shared_ptr<MinimapMarker>>& markers = state->_markers;
    if (std::find(markers.begin(), markers.end(), marker) != markers.end()) return;
    // Moved only after the duplicate search, which still needs the pointer.
    markers.push_back(std::move(marker));
    state->_markersUpdated.Invoke();
}

void Minimap::RemoveMarker(const MinimapMarker* marker) {
    if (!marker) return;
    const size_t removed = std::erase_if(
        state->_markers, [marker](const std::shared_ptr<MinimapMarker>& m) { return m.get() == marker; });
    if (removed > 0) state->_markersUpdated.Invoke();
}

void Minimap::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&Minimap::QuitReceived);
}

void Minimap::QuitReceived() {
    state->_markers.clear();
}
