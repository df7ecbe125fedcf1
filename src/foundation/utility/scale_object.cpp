/*
 * Start records the object's local scale as the base, and each Update while scaling moves a
 * normalised timer on and writes a blend between that base and the target.
 */
#include "foundation/utility/scale_object.h"

#include <cmath>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/tween_curves.h"

void ScaleObject::Start() {
    Corvo::Common::Utility::ReportKeylessCurve(_scaleCurve, "ScaleObject", gameObject().name(), "_scaleCurve",
                                               0);
    _startScale = transform().localScale();
    if (_scaleOnStart) _isScaling = true;
}

void ScaleObject::Update() {
    if (!_isScaling || _timer >= 0.99f) return;
    bool validDuration = _scaleDuration > 0;
    if (!validDuration)
        _badDuration.Error("ScaleObject on \"{}\": the duration {} is not positive; it scales at once.",
                           gameObject().name(), _scaleDuration);
    // A 2 s duration with 0.02 s frames adds 0.01 a frame; the infinite step takes the timer to 1
    // in a single frame.
    float step = validDuration ? engine::Time::deltaTime() / _scaleDuration : INFINITY;
    _timer = engine::math::MoveTowards(_timer, 1, step);
    // The clamp cuts off a curve's overshoot: a value of 1.2 still gives exactly the target scale.
    float k = engine::math::Clamp01(_scaleCurve.Evaluate(_timer));
    transform().SetLocalScale(_startScale + (_targetScale - _startScale) * k);
}
