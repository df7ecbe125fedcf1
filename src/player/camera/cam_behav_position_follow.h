#pragma once

#include "engine/core/math.h"
#include "player/camera/cam_behav_static.h"

// A Static shot whose pivot marker follows the actor: it jumps to him when the behaviour takes the
// camera, then trails him with a 0.1 s damped approach, step by step.
class CamBehav_PositionFollow : public CamBehav_Static {
public:
    static constexpr float kFollowSmoothTime = 0.1f;  // seconds

    void OnGainPriority(CameraBehaviour* previousBehaviour) override;
    void FixedUpdateBehaviour() override;

private:
    engine::Vector3 _pivotVelocity{0, 0, 0};  // m/s of the pivot marker
};
