#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/ui/sprite.h"

// One icon on the pause menu's world map. Whoever places a marker (a mission, a waypoint object)
// holds it, changes it in place and adds it to the set of drawn markers; the set shares it, so a
// marker dropped by its holder without being removed is still safe to draw.
class MapMarker {
public:
    engine::Ref<engine::Sprite> sprite;      // may be none
    engine::Vector3 worldPosition{0, 0, 0};  // world space
    bool useRotation = false;                // turn the icon by `rotation`
    float rotation = 0;                      // yaw in degrees
    float spriteSize = 0;                    // the icon's size on the map, in map pixels

    // ---- The drawn set ----------------------------------------------------------------------------
    // The markers the map draws, in the order added. Emptied on the return to the main menu.
    static const std::vector<std::shared_ptr<MapMarker>>& allMapMarkers() { return state->_allMapMarkers; }
    static void AddMapMarker(std::shared_ptr<MapMarker> marker);  // once; none is ignored
    static void RemoveMapMarker(const MapMarker* marker);         // absent ones are ignored

    // Start-up hook (after the first scene has loaded): listens to the return to the main menu.
    static void Initialize();
    static void QuitReceived();  // empties the set

private:
    struct State {
        std::vector<std::shared_ptr<MapMarker>> _allMapMarkers;
    };
    static engine::ManagerState<State> state;
};
