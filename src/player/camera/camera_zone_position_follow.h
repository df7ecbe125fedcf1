#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/camera/camera_zone.h"

// A shot that keeps an authored relation to the player: the designer places a marker for the
// player and one for the camera, and the camera keeps that offset from the player as he moves,
// facing the way the camera marker faces.
class CameraZone_PositionFollow : public CameraZone {
public:
    // Eased toward actor + (camera marker - player marker) and toward the camera marker's rotation.
    void UpdateController(CameraZoneController& record) override;

    engine::Ref<engine::GameObject> _referencePlayer;    // authored: where the player stands in the shot
    engine::Ref<engine::GameObject> _referencePosition;  // authored: where the camera stands then

protected:
    // The eased follow of the markers' offset from `followed`; false (nothing written) without them.
    bool FollowFrom(CameraSource& source, const engine::Vector3& followed);
};
