/*
 * Moves a shot by the offset between two authored markers; the followed point is a parameter of
 * FollowFrom, so a derived kind can follow something other than the record's actor.
 */
#include "player/camera/camera_zone_position_follow.h"

#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/camera/camera_source.h"

void CameraZone_PositionFollow::UpdateController(CameraZoneController& record) {
    CameraZone::UpdateController(record);
    const Actor* actor = record.controller.Get();
    if (record.cameraSource && actor) FollowFrom(*record.cameraSource, actor->transform().position());
}

bool CameraZone_PositionFollow::FollowFrom(CameraSource& source, const engine::Vector3& followed) {
    engine::GameObject* player = Marker(_referencePlayer, "_referencePlayer");
    engine::GameObject* camera = Marker(_referencePosition, "_referencePosition");
    if (!player || !camera) return false;
    // With the player marker at (10, 0, 0) and the camera marker at (10, 3, -6), a followed point
    // of (20, 1, 4) gives the target (20, 4, -2).
    EasePosition(source, followed + (camera->transform().position() - player->transform().position()));
    EaseRotation(source, camera->transform().rotation());
    return true;
}
