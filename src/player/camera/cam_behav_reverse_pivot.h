#pragma once

#include "player/camera/cam_behav_static.h"

// A Static shot that stands at its pivot marker and turns to keep the actor in view: the yaw marker
// takes the heading from the pivot to the actor directly, and the pivot marker follows the actor's
// height (0.1 s).
class CamBehav_ReversePivot : public CamBehav_Static {
public:
    static constexpr float kHeightSmoothTime = 0.1f;  // seconds

    void OnGainPriority(CameraBehaviour* previousBehaviour) override;
    void FixedUpdateBehaviour() override;

private:
    float _heightVelocity = 0;  // m/s of the pivot marker's height
};
