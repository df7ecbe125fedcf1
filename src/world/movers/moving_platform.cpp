/*
 * Awake stores the starting pose; each FixedUpdate compares the current pose with the stored one,
 * publishes the differences, then stores the current pose for the next step.
 */
#include "world/movers/moving_platform.h"

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"

namespace {

constexpr float kSettleSeconds = 0.1f;

// Repeated into [0, 360), then 360 off when above 180.
float WrapSigned(float degrees) {
    // 358 becomes -2, and -358 becomes 2.
    float wrapped = engine::math::Repeat(degrees, 360.0f);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

}  // namespace

void MovingPlatform::Awake() {
    _previousPosition = transform().position();
    _previousRotation = transform().eulerAngles();
}

void MovingPlatform::FixedUpdate() {
    const engine::Vector3 position = transform().position();
    const engine::Vector3 rotation = transform().eulerAngles();
    // The stored pose advances even while settling, so the first published velocity spans one step
    // and not the whole wait.
    if (!engine::TimeReached(_timeSinceSpawn, kSettleSeconds)) {
        _timeSinceSpawn += engine::Time::fixedDeltaTime();
    } else {
        _velocity = position - _previousPosition;
        for (int axis = 0; axis < 3; ++axis)
            _angularVelocity[axis] = WrapSigned(_previousRotation[axis] - rotation[axis]);
    }
    _previousPosition = position;
    _previousRotation = rotation;
}
