#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/ui/sprite.h"
#include "foundation/events/secure_event.h"

// One icon on the minimap. Its holder (a mission's log entry) changes it in place and hands it to
// the minimap, which shares it while it is shown.
struct MinimapMarker {
    engine::Vector3 worldPosition{0, 0, 0};  // world space
    bool useRotation = false;                // turn the icon by `rotation`
    float rotation = 0;                      // yaw in degrees
    engine::Ref<engine::Sprite> sprite;      // may be none
    bool stickToEdge = false;                // clamped to the minimap's rim while outside it
    float scale = 1;                         // the icon's scale
};

// The registry of the markers every player's minimap shows. Its drawers listen to markersUpdated
// and rebuild their icons. Emptied on the return to the main menu.
class Minimap {
public:
    using MarkersUpdatedEvent = Corvo::Common::Utility::SecureEvent<>;

    // ---- Queries ----------------------------------------------------------------------------------
    static const std::vector<std::shared_ptr<MinimapMarker>>& markers() {
        return state->_markers;
    }  // order added
    static MarkersUpdatedEvent& markersUpdated() { return state->_markersUpdated; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Each raises markersUpdated when it changed the set: adding one already shown, removing one not
    // shown (and none) change nothing.
    static void AddMarker(std::shared_ptr<MinimapMarker> marker);
    static void RemoveMarker(const MinimapMarker* marker);

    // Start-up hook (after the first scene has loaded): listens to the return to the main menu.
    static void Initialize();
    // Empties the set without raising markersUpdated: the HUDs go with the scene.
    static void QuitReceived();

private:
    struct State {
        std::vector<std::shared_ptr<MinimapMarker>> _markers;
        MarkersUpdatedEvent _markersUpdated;
    };
    static engine::ManagerState<State> state;
};
