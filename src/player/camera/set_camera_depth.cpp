/*
 * Polls the camera each frame, so a mode changed elsewhere lasts only until this component's next
 * active update.
 */
#include "player/camera/set_camera_depth.h"

void SetCameraDepth::Update() {
    engine::Camera* camera = _camera.Get();
    if (_activate && camera && camera->depthTextureMode() != _depthTextureMode)
        camera->SetDepthTextureMode(_depthTextureMode);
}
