/*
 * Overwrites the follower's field of view each Update, discarding values set elsewhere.
 */
#include "player/camera/camera_copy_fov.h"

void CameraCopyFOV::Update() {
    engine::Camera* parent = _parentCamera.Get();
    engine::Camera* mine = _myCamera.Get();
    if (parent && mine) mine->SetFieldOfView(parent->fieldOfView());
}
