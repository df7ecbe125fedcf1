#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

// Measures how its object moved during each fixed physics step, so that a character standing on
// it can be carried along. Whatever moves the object (a path, an elevator, a script) is separate.
//
// For its first 0.1 seconds it only records its pose, so a character landing on a platform that
// has just been placed is not flung by the placement.
class MovingPlatform : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    // Displacement over the last fixed step, in metres per step (not per second).
    const engine::Vector3& velocity() const { return _velocity; }
    // Per axis, the previous Euler angle minus the current one over the last fixed step, wrapped
    // into [-180, 180] degrees: a yaw that grew by 2 degrees reads -2 here.
    const engine::Vector3& angularVelocity() const { return _angularVelocity; }
    const engine::Vector3& previousPosition() const { return _previousPosition; }  // world, metres
    const engine::Vector3& previousRotation() const { return _previousRotation; }  // Euler degrees

private:
    void Awake() override;
    void FixedUpdate() override;

    float _timeSinceSpawn = 0;           // seconds of fixed steps since creation, up to 0.1
    engine::Vector3 _velocity{0, 0, 0};  // metres per step
    engine::Vector3 _angularVelocity{0, 0, 0};
    engine::Vector3 _previousPosition{0, 0, 0};
    engine::Vector3 _previousRotation{0, 0, 0};
};
