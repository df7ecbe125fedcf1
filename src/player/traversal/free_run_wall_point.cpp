/*
 * Offsets the grab position from the wall point and turns the camera slightly, while the facing
 * stays the base element's yaw.
 */
#include "player/traversal/free_run_wall_point.h"

#include "engine/scene/transform.h"

engine::Vector3 FreeRun_WallPoint::GetGrabPosition() const {
    engine::Vector3 position = transform().TransformPoint({positionOffset.x, 0, positionOffset.z});
    position.y += positionOffset.y;
    return position;
}

float FreeRun_WallPoint::GetCameraRotation(const Actor* /*actor*/) const {
    return Yaw() + 10;
}
