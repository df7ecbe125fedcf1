#pragma once

#include "player/traversal/free_run_element.h"

// A pole to balance on, walked either way: a hero who comes at it from behind (more than 90 degrees
// off its forward) faces along it the reverse way.
class FreeRun_BalancePole : public FreeRunElement {
public:
    engine::Vector3 positionOffset{0, 0, 0};  // in the element's own space

    engine::Vector3 GetGrabPosition() const override;
    float GetGrabRotation(const Actor* actor, bool& rotationReversed) const override;
    float GetCameraRotation(const Actor* actor) const override;  // the facing's yaw + 15

private:
    bool Reversed(const Actor* actor) const;
};
