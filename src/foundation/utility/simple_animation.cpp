/*
 * Poses one transform from nine curves laid over a base pose. TakeBasePose records that pose from
 * Start, and from OnEnable when _useOnEnable is set; Update then advances the timer, handles the
 * end of a pass and calls SampleTime to write the pose. Sampling depends only on the base pose and
 * the given time, so it also works while paused. The base pose must be taken before sampling, or
 * the curves are applied to the default one.
 */
#include "foundation/utility/simple_animation.h"

#include <cmath>

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "foundation/utility/tween_curves.h"

namespace Corvo::Common::Utility {

void SimpleAnimation::SetPositionCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                        engine::AnimationCurve z) {
    _xPosition = std::move(x);
    _yPosition = std::move(y);
    _zPosition = std::move(z);
}

void SimpleAnimation::SetRotationCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                        engine::AnimationCurve z) {
    _xRotation = std::move(x);
    _yRotation = std::move(y);
    _zRotation = std::move(z);
}

void SimpleAnimation::SetScaleCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                     engine::AnimationCurve z) {
    _xScale = std::move(x);
    _yScale = std::move(y);
    _zScale = std::move(z);
}

engine::Transform* SimpleAnimation::Target() {
    if (engine::GameObject* object = _object.Get()) return &object->transform();
    _noObject.Error("SimpleAnimation on \"{}\": it has no object to animate; it does nothing.",
                    gameObject().name());
    return nullptr;
}

// The timer is not rewound here. After a non-looping pass has ended it stands at 1, so playing
// again without Stop or ResetTime ends on the next Update.
void SimpleAnimation::Play() {
    engine::Transform* target = Target();
    if (!target) return;
    target->gameObject().SetActive(true);
    _playing = true;
}

void SimpleAnimation::Pause() {
    _playing = false;
}

void SimpleAnimation::Stop() {
    _playing = false;
    _timer = 0;
}

void SimpleAnimation::OnEnable() {
    // Authoring may not have named the object yet on the first enabling; Start takes the pose then.
    if (_useOnEnable && _object) TakeBasePose();
}

void SimpleAnimation::Start() {
    const std::string& name = gameObject().name();
    ReportKeylessCurve(_xPosition, "SimpleAnimation", name, "_xPosition", 0);
    ReportKeylessCurve(_yPosition, "SimpleAnimation", name, "_yPosition", 0);
    ReportKeylessCurve(_zPosition, "SimpleAnimation", name, "_zPosition", 0);
    ReportKeylessCurve(_xRotation, "SimpleAnimation", name, "_xRotation", 0);
    ReportKeylessCurve(_yRotation, "SimpleAnimation", name, "_yRotation", 0);
    ReportKeylessCurve(_zRotation, "SimpleAnimation", name, "_zRotation", 0);
    // Scale curves multiply the base scale, so their neutral value is 1, where the added position
    // and rotation offsets use 0.
    ReportKeylessCurve(_xScale, "SimpleAnimation", name, "_xScale", 1);
    ReportKeylessCurve(_yScale, "SimpleAnimation", name, "_yScale", 1);
    ReportKeylessCurve(_zScale, "SimpleAnimation", name, "_zScale", 1);
    if (Target()) TakeBasePose();
}

// Uses _object without a check, so callers must first make sure that it is set.
void SimpleAnimation::TakeBasePose() {
    engine::Transform& target = _object->transform();
    if (_relative) {
        bool world = _space == engine::Space::World;
        _startPosition = world ? target.position() : target.localPosition();
        _startRotation = world ? target.eulerAngles() : target.localEulerAngles();
        // Scale is read and written as local scale in both spaces; _space affects only position
        // and rotation.
        _startScale = target.localScale();
    } else {
        // With this neutral base, adding the offsets and multiplying the scale factors yields the
        // curve values themselves.
        _startPosition = {0, 0, 0};
        _startRotation = {0, 0, 0};
        _startScale = {1, 1, 1};
    }
    if (_playOnStart) {
        Play();
        // Poses the object at once, so that it doesn't wait for the first Update to take its curve
        // pose.
        SampleCurrentTime();
    }
}

void SimpleAnimation::Update() {
    // _playing is tested first, so an idle component doesn't report a missing object from here.
    // While the object is missing the timer stands still.
    if (!_playing || !Target()) return;
    float delta = _unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // A pass of no time (or less) would give an endless or undefined step: it ends at once instead.
    bool validLength = _length > 0;
    if (!validLength)
        _badLength.Error("SimpleAnimation on \"{}\": the length {} is not positive; each pass ends at once.",
                         gameObject().name(), _length);
    float step = validLength ? delta / _length : INFINITY;
    // The limit is 2, not 1, so that a loop can carry its overshoot into the next pass. A frame
    // that would go beyond 2 loses the excess.
    _timer = engine::math::MoveTowards(_timer, 2, step);
    // The end of a pass is tested in seconds, with the slack of every timer, so that a 1 s pass of
    // 0.02 s frames ends on its fiftieth frame.
    if (!validLength || engine::TimeReached(_timer * _length, _length)) {
        if (_loop) {
            // From 0.98 a step of 0.05 gives 1.03, and the next pass starts at 0.03. The slack in
            // the end test can fire just below 1, where the subtraction would go negative, hence
            // the floor at 0. With a non-positive length the timer goes to 2 and back to 1, so a
            // loop stays at the end pose.
            _timer = std::fmax(0.0f, _timer - 1);
        } else {
            // Drops the overshoot, so that a single pass ends at 1 and not beyond the end of the
            // curves.
            _timer = 1;
            _playing = false;
            if (_disableObjectAtEnd) _object->SetActive(false);
        }
    }
    SampleCurrentTime();
}

// Leaves _timer alone and doesn't clamp the time.
void SimpleAnimation::SampleTime(float time) {
    engine::Transform* target = Target();
    if (!target) return;
    engine::Vector3 position = _startPosition + EvaluateAxes(_xPosition, _yPosition, _zPosition, time, 0);
    // Angles are added per axis in degrees before the conversion: a base of 30 and an offset of 15
    // on one axis give 45.
    engine::Quaternion rotation =
        engine::math::Euler(_startRotation + EvaluateAxes(_xRotation, _yRotation, _zRotation, time, 0));
    if (_space == engine::Space::World) {
        target->SetPositionAndRotation(position, rotation);
    } else {
        target->SetLocalPosition(position);
        target->SetLocalRotation(rotation);
    }
    target->SetLocalScale(_startScale * EvaluateAxes(_xScale, _yScale, _zScale, time, 1));
}

// With _useOnEnable, puts the object back in its base pose, so that the next OnEnable doesn't take
// an animated pose as the new base. When _relative is off, that means zero position, zero rotation
// and unit scale.
void SimpleAnimation::OnDisable() {
    if (!_useOnEnable) return;
    _playing = false;
    _timer = 0;
    engine::GameObject* object = _object.Get();
    if (!object) return;
    engine::Transform& target = object->transform();
    engine::Quaternion rotation = engine::math::Euler(_startRotation);
    if (_space == engine::Space::World) {
        target.SetPositionAndRotation(_startPosition, rotation);
    } else {
        target.SetLocalPosition(_startPosition);
        target.SetLocalRotation(rotation);
    }
    target.SetLocalScale(_startScale);
}

}  // namespace Corvo::Common::Utility
