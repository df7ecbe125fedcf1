#pragma once

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

// Scales its object once from its start scale toward a target scale along a curve. It writes until
// its timer reaches 0.99 (not 1), so the last scale is the one for the first timer at or above it;
// the timer is never reset, so a second StartScaling after the end does nothing.
class ScaleObject : public engine::Component {
public:
    void StartScaling() { _isScaling = true; }

    bool isScaling() const { return _isScaling; }

    void SetScaleOnStart(bool scale) { _scaleOnStart = scale; }
    void SetTargetScale(const engine::Vector3& scale) { _targetScale = scale; }
    void SetScaleDuration(float seconds) { _scaleDuration = seconds; }
    void SetScaleCurve(engine::AnimationCurve curve) { _scaleCurve = std::move(curve); }

private:
    void Start() override;
    void Update() override;

    bool _scaleOnStart = true;
    engine::Vector3 _targetScale{1, 1, 1};
    float _scaleDuration = 1;  // seconds
    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    engine::Vector3 _startScale{1, 1, 1};
    float _timer = 0;  // normalised, 0 to 1
    bool _isScaling = false;
    engine::LogOnce _badDuration;
};
