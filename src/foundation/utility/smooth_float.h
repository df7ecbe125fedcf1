#pragma once

#include <limits>

namespace Corvo::Common::Utility {

// Which clock advances a SmoothFloat. Normal and Unscaled both take the frame's real time.
enum class DeltaTimeMode { Normal = 0, Unscaled = 1, Fixed = 2 };

// A real value that follows its target with critically damped smoothing, without overshoot. The
// owner calls Update once per frame (or per fixed step, in Fixed mode). As an angle (degrees) it
// turns the shorter way round.
class SmoothFloat {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    SmoothFloat(float newSmoothSpeed, bool newUseAngle)
        : _smoothSpeed(newSmoothSpeed), _useAngle(newUseAngle) {}
    SmoothFloat(float newCurrent, float newTarget, float newSmoothSpeed, bool newUseAngle)
        : _current(newCurrent), _smoothSpeed(newSmoothSpeed), _useAngle(newUseAngle), _target(newTarget) {}
    SmoothFloat(float newCurrent, float newTarget, float newSmoothSpeed, float newMaxSpeed, bool newUseAngle)
        : _current(newCurrent),
          _smoothSpeed(newSmoothSpeed),
          _maxSpeed(newMaxSpeed),
          _useAngle(newUseAngle),
          _target(newTarget) {}
    SmoothFloat(float newCurrent, float newTarget, float newSmoothSpeed, DeltaTimeMode newDeltaTimeMode,
                bool newUseAngle)
        : _current(newCurrent),
          _smoothSpeed(newSmoothSpeed),
          _deltaTimeMode(newDeltaTimeMode),
          _useAngle(newUseAngle),
          _target(newTarget) {}
    SmoothFloat(float newCurrent, float newTarget, float newSmoothSpeed, float newMaxSpeed,
                DeltaTimeMode newDeltaTimeMode, bool newUseAngle)
        : _current(newCurrent),
          _smoothSpeed(newSmoothSpeed),
          _maxSpeed(newMaxSpeed),
          _deltaTimeMode(newDeltaTimeMode),
          _useAngle(newUseAngle),
          _target(newTarget) {}

    operator float() const { return _current; }
    float current() const { return _current; }
    float target() const { return _target; }
    float velocity() const { return _velocity; }  // per second

    void Snap() {
        _current = _target;
        _velocity = 0;
    }
    void Snap(float value) {
        _target = _current = value;
        _velocity = 0;
    }
    void SetCurrent(float newCurrent, bool update = false);
    void SetTarget(float newTarget, bool update = false);
    void AddToTarget(float addValue, bool update = false);
    void SetSmoothSpeed(float newSmoothSpeed) { _smoothSpeed = newSmoothSpeed; }
    void Update();  // one smoothing step

private:
    float _current = 0;
    float _velocity = 0;
    float _smoothSpeed;  // seconds, about the time to reach the target
    float _maxSpeed = kNoLimit;
    DeltaTimeMode _deltaTimeMode = DeltaTimeMode::Normal;
    bool _useAngle;  // degrees
    float _target = 0;
};

}  // namespace Corvo::Common::Utility
