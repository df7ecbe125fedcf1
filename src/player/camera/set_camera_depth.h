#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

// Holds a camera's depth-texture mode at an authored value, once per frame, against anything else
// that changes it (the far-world pass adds depth to the game camera).
class SetCameraDepth : public engine::Component {
public:
    engine::Ref<engine::Camera> _camera;                                          // authored
    engine::DepthTextureMode _depthTextureMode = engine::DepthTextureMode::None;  // authored: the mode held
    bool _activate = false;  // authored: off holds nothing

protected:
    void Update() override;  // sets the mode only when it differs
};
