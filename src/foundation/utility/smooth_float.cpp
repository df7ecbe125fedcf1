/*
 * Moves a value toward its target by one damped step per Update, keeping the velocity between
 * steps. The setters leave that velocity alone, so motion continues through a change of value or
 * target; passing update as true takes a whole extra step at once.
 */
#include "foundation/utility/smooth_float.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/runtime/time.h"

namespace Corvo::Common::Utility {

void SmoothFloat::SetCurrent(float newCurrent, bool update) {
    _current = newCurrent;
    if (update) Update();
}

void SmoothFloat::SetTarget(float newTarget, bool update) {
    _target = newTarget;
    if (update) Update();
}

void SmoothFloat::AddToTarget(float addValue, bool update) {
    _target += addValue;
    if (update) Update();
}

void SmoothFloat::Update() {
    float deltaTime;
    switch (_deltaTimeMode) {
        case DeltaTimeMode::Normal:
        case DeltaTimeMode::Unscaled:
            deltaTime = engine::Time::unscaledDeltaTime();
            break;
        case DeltaTimeMode::Fixed:
            deltaTime = engine::Time::fixedDeltaTime();
            break;
        default:
            // An unknown mode leaves the value and velocity unchanged.
            return;
    }
    float goal = _target;
    if (_useAngle) {
        float difference = _target - _current;
        // Wraps the difference into 0 to 360; above 180 the other way round is shorter. From 350
        // to 10, -340 becomes 20 and the goal is 370, so _current can leave the 0 to 360 range.
        difference = std::clamp(difference - std::floor(difference / 360) * 360, 0.0f, 360.0f);
        if (difference > 180) difference -= 360;
        goal = _current + difference;
    }
    _current = engine::math::SmoothDamp(_current, goal, _velocity, _smoothSpeed, _maxSpeed, deltaTime);
}

}  // namespace Corvo::Common::Utility
