/*
 * Nudges the caller's yaw and pitch targets in place, by an amount that grows with idle time and
 * movement speed.
 */
#include "player/camera/camera_drift.h"

#include <algorithm>
#include <cmath>

#include "engine/core/timer.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"

void CameraDrift::Apply(float& targetYaw, float& targetPitch, float timeSinceCameraMove,
                        const engine::Vector3& movement, const engine::Transform* frame, float yawAutoCorrect,
                        float dt) {
    engine::Vector3 v = frame ? frame->InverseTransformDirection(movement) : movement;
    const float speed = glm::length(v);
    // Scales the whole vector, which keeps its direction: 20 m/s straight ahead counts as 10.
    if (speed > kMaxSpeed) v *= kMaxSpeed / speed;
    if (!engine::TimeExceeds(timeSinceCameraMove, kStart)) return;
    using Corvo::Common::Utility::ExtraMath;
    // Idle for 2.5 s, k is 0.5; 4 m/s sideways over 0.02 s then adds 0.6 degrees of yaw.
    const float k = std::clamp(ExtraMath::Map(timeSinceCameraMove, kStart, kFull, 0, 1), 0.0f, 1.0f);
    targetYaw += k * v.x * dt * yawAutoCorrect;
    targetPitch = engine::math::LerpAngle(targetPitch, kRestPitch, k * std::fabs(v.z) * dt * kPitchRate);
}
