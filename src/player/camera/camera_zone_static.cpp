/*
 * Copies the marker's pose to the request without easing; since Enter already calls
 * UpdateController, the shot is in place at entry, and later calls follow a marker that moves.
 */
#include "player/camera/camera_zone_static.h"

#include "engine/scene/transform.h"
#include "player/camera/camera_source.h"

void CameraZone_Static::UpdateController(CameraZoneController& record) {
    CameraZone::UpdateController(record);
    CameraSource* source = record.cameraSource.get();
    engine::GameObject* marker = Marker(_cameraPosition, "_cameraPosition");
    if (!source || !marker) return;
    source->position = marker->transform().position();
    source->rotation = marker->transform().rotation();
}
