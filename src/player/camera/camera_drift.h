#pragma once

#include "engine/core/math.h"

namespace engine {
class Transform;
}

// The orbit cameras' drift behind a moving character while the player leaves the camera alone: it
// fades in between 2 s and 3 s of camera idleness, turns the yaw with the sideways part of the
// movement and pulls the pitch toward the rest pitch with the forward part. One rule for every
// player camera, whichever rig it serves.
class CameraDrift {
public:
    static constexpr float kStart = 2;            // seconds of idleness before the drift fades in
    static constexpr float kFull = 3;             // ... and when it is at full strength
    static constexpr float kMaxSpeed = 10;        // m/s: faster movement drifts no faster
    static constexpr float kPitchRate = 0.25f;    // fraction per second per m/s of forward speed
    static constexpr float kRestPitch = 11;       // degrees, looking slightly down
    static constexpr float kYawAutoCorrect = 15;  // degrees per second per m/s of sideways speed

    // `movement` is in world space; it is read in `frame` (the camera's heading; world without one).
    // Degrees and seconds; nothing happens until the camera has been idle for more than 2 s.
    static void Apply(float& targetYaw, float& targetPitch, float timeSinceCameraMove,
                      const engine::Vector3& movement, const engine::Transform* frame, float yawAutoCorrect,
                      float dt);
};
