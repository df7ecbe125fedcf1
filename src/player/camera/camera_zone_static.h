#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/camera/camera_zone.h"

// A fixed shot: the camera stands where the marker stands and looks the way it looks, from the
// first step.
class CameraZone_Static : public CameraZone {
public:
    void UpdateController(CameraZoneController& record) override;  // the marker's world pose, at once

    engine::Ref<engine::GameObject> _cameraPosition;  // authored: the camera's place and facing
};
