#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/camera/camera_zone.h"

// A shot that circles a pivot: the camera stays behind the player as seen from the pivot, raised
// and pitched down, and looks over the player toward the pivot.
class CameraZone_Pivot : public CameraZone {
public:
    static constexpr float kMinDirection = 1e-5f;  // metres: a nearer actor stands on the pivot

    // With d = the ground-plane offset from the pivot to the actor and n = d normalised (zero on the
    // pivot): eased toward (actor + n * distance, raised by the height) and toward (pitch, heading of
    // d + 180, no roll).
    void UpdateController(CameraZoneController& record) override;

    engine::Ref<engine::GameObject> _pivot;  // authored: what the camera looks toward
    float _pitchAngle = 20;                  // degrees, positive looks down
    float _heightOffset = 3;                 // metres above the actor
    float _distanceOffset = 6;               // metres beyond the actor, away from the pivot
};
