#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

// Keeps one camera's field of view equal to another's (a camera that draws part of the same
// picture must see the same cone), copied once per frame.
class CameraCopyFOV : public engine::Component {
public:
    engine::Ref<engine::Camera> _parentCamera;  // authored: the camera that leads
    engine::Ref<engine::Camera> _myCamera;      // authored: the camera that follows

protected:
    void Update() override;  // nothing while either camera is missing
};
