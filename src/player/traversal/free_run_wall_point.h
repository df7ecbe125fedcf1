#pragma once

#include "player/traversal/free_run_element.h"

// A point on a wall to cling to. The stick moves the hero up, down and sideways between wall points.
class FreeRun_WallPoint : public FreeRunElement {
public:
    // x and z are in the element's own space (scaled and turned with it); y is added in world metres,
    // so a tilted or scaled wall never changes how high the hero hangs above the point.
    engine::Vector3 positionOffset{0, 0, 0};

    engine::Vector3 GetGrabPosition() const override;
    float GetCameraRotation(const Actor* actor) const override;  // the element's yaw + 10
};
