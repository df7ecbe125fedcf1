#pragma once

#include "engine/core/log.h"
#include "engine/scene/component.h"

// Moves its object sideways under the pointer: while the left mouse button is held or a finger is
// on the screen, the object's world x becomes the x of the point under the pointer, 0.01 m in front
// of the main camera; its y and z stay. Without a main camera the object stays (logged once).
class FollowFinger : public engine::Component {
public:
    static constexpr float kDepth = 0.01f;  // metres in front of the camera

private:
    void Update() override;

    engine::LogOnce noCamera_;  // reported once per stretch without a main camera
};
