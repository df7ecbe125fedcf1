/*
 * Builds a marker from the authored settings on waking, registers it while enabled, and writes
 * position and yaw straight into the shared object, so moving needs no new registration.
 */
#include "ui/hud/minimap_marker_object.h"

#include "engine/scene/game_object.h"

void MinimapMarkerObject::Awake() {
    _minimapMarker = std::make_shared<MinimapMarker>();
    _minimapMarker->useRotation = _useRotation;
    _minimapMarker->stickToEdge = _stickToEdge;
    _minimapMarker->sprite = _sprite;
    _minimapMarker->scale = _scale;
    Follow();
}

void MinimapMarkerObject::OnEnable() {
    Minimap::AddMarker(_minimapMarker);
}

void MinimapMarkerObject::Update() {
    Follow();
}

void MinimapMarkerObject::OnDisable() {
    Minimap::RemoveMarker(_minimapMarker.get());
}

void MinimapMarkerObject::OnDestroy() {
    // After OnDisable has removed the marker, this finds no match and raises no event.
    Minimap::RemoveMarker(_minimapMarker.get());
}

void MinimapMarkerObject::Follow() {
    _minimapMarker->worldPosition = transform().position();
    _minimapMarker->rotation = transform().eulerAngles().y;
}
