#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/camera/camera_zone.h"

// A camera that stands still at the marker and turns to keep the player in view, keeping the
// marker's own tilt.
class CameraZone_ReversePivot : public CameraZone {
public:
    // Position: the marker's. Rotation: eased toward (the marker's pitch, the heading from the marker
    // to the actor on the ground plane, no roll).
    void UpdateController(CameraZoneController& record) override;

    engine::Ref<engine::GameObject> _cameraPosition;  // authored: where the camera stands; its pitch
};
