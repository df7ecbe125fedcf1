#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

class MapMarker;
class Waypoint;

// A scene object that every player's HUD points to while it is enabled, and, when asked, a marker on
// the world map. The waypoint follows the object each frame; it is made on the first enable and kept,
// while the map marker is dropped on every disable and made afresh on the next enable.
class WaypointObject : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    Waypoint* waypoint() const { return _waypoint.get(); }  // none before the first enable
    MapMarker* mapMarker() const { return _mapMarker.get(); }

    // ---- Authoring (before the object is enabled) -------------------------------------------------
    void SetOverrideSprite(engine::Sprite* sprite) { _overrideSprite = sprite; }
    void SetOverrideArrowSprite(engine::Sprite* sprite) { _overrideArrowSprite = sprite; }
    void SetTextColors(const engine::Color& top, const engine::Color& bottom) {
        _textColor1 = top;
        _textColor2 = bottom;
    }
    void SetAddMapMarker(bool add) { _addMapMarker = add; }

private:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Remove();

    engine::Ref<engine::Sprite> _overrideSprite;       // the icon, and the map marker's sprite
    engine::Ref<engine::Sprite> _overrideArrowSprite;  // set: the HUD uses the overrides
    engine::Color _textColor1{1, 1, 1, 1};             // the distance text's two top corners
    engine::Color _textColor2{1, 1, 1, 1};             // its two bottom corners
    bool _addMapMarker = true;
    std::shared_ptr<Waypoint> _waypoint;
    std::shared_ptr<MapMarker> _mapMarker;
};
