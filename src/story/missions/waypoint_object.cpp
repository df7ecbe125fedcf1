/*
 * Ties a waypoint and an optional map marker to a scene object's life. Enabling fills both from
 * the authored settings and registers them, each update copies the object's position into them,
 * and disabling or destroying takes them out again.
 */
#include "story/missions/waypoint_object.h"

#include "engine/scene/game_object.h"
#include "story/missions/waypoint.h"
#include "story/missions/waypoints.h"
#include "ui/menus/map_marker.h"

namespace {
constexpr float kMapMarkerSize = 50;  // map pixels
}  // namespace

void WaypointObject::OnEnable() {
    const engine::Vector3 position = transform().position();
    if (!_waypoint) _waypoint = std::make_shared<Waypoint>(position);
    // Copied on every enable, because the waypoint outlives a disable and would otherwise keep the
    // settings of its first enable.
    _waypoint->overrideSprite = _overrideSprite;
    _waypoint->overrideArrowSprite = _overrideArrowSprite;
    _waypoint->overrideVertexGradient =
        engine::VertexGradient(_textColor1, _textColor1, _textColor2, _textColor2);
    Waypoints::AddWaypoint(_waypoint);
    if (_addMapMarker && !_mapMarker) {
        _mapMarker = std::make_shared<MapMarker>();
        _mapMarker->sprite = _overrideSprite;
        _mapMarker->worldPosition = position;
        _mapMarker->useRotation = false;
        _mapMarker->rotation = 0;
        _mapMarker->spriteSize = kMapMarkerSize;
        MapMarker::AddMapMarker(_mapMarker);
    }
}

void WaypointObject::Update() {
    const engine::Vector3 position = transform().position();
    if (_waypoint) _waypoint->position = position;
    if (_addMapMarker && _mapMarker) _mapMarker->worldPosition = position;
}

void WaypointObject::OnDisable() {
    Remove();
}

// Harmless after OnDisable: removing an absent waypoint does nothing, and the marker pointer is
// already empty.
void WaypointObject::OnDestroy() {
    Remove();
}

void WaypointObject::Remove() {
    if (_waypoint) Waypoints::RemoveWaypoint(_waypoint.get());
    if (_addMapMarker && _mapMarker) {
        MapMarker::RemoveMapMarker(_mapMarker.get());
        _mapMarker.reset();
    }
}
