#pragma once

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace Corvo::Common::Utility {

// Plays nine curves (position and Euler-angle offsets and scale factors per axis) on one transform,
// once or looping, in game or real time, without the skeletal animator. The timer is the normalised
// time within a pass: 0 at its start, 1 at its end.
class SimpleAnimation : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void Play();   // activates the animated object and plays on from the current timer
    void Pause();  // holds the object where it is
    void Stop();   // rewinds the timer; the object keeps its last pose
    void ResetTime() { _timer = 0; }
    void SampleCurrentTime() { SampleTime(_timer); }
    void SampleTime(float time);  // poses the object for that normalised time
    void SetLoop(bool isLooping) { _loop = isLooping; }
    void ToggleLoop() { _loop = !_loop; }

    // ---- Queries ----------------------------------------------------------------------------------
    bool playing() const { return _playing; }
    bool loop() const { return _loop; }
    float timer() const { return _timer; }
    const engine::Vector3& startPosition() const { return _startPosition; }
    const engine::Vector3& startRotation() const { return _startRotation; }  // Euler degrees
    const engine::Vector3& startScale() const { return _startScale; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetObject(engine::GameObject* object) { _object = object; }  // any object, not only its own
    void SetLength(float seconds) { _length = seconds; }
    void SetPlayOnStart(bool play) { _playOnStart = play; }
    void SetSpace(engine::Space space) { _space = space; }
    void SetRelative(bool relative) { _relative = relative; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
    void SetDisableObjectAtEnd(bool disable) { _disableObjectAtEnd = disable; }
    void SetUseOnEnable(bool use) { _useOnEnable = use; }
    void SetPositionCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);
    void SetRotationCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);
    void SetScaleCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);

private:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void TakeBasePose();
    engine::Transform* Target();  // the animated transform, or null (reported once)

    engine::Ref<engine::GameObject> _object;
    float _length = 1;  // seconds of one pass
    bool _playOnStart = false;
    bool _loop = false;
    engine::Space _space = engine::Space::Self;
    bool _relative = true;  // curves are offsets from the base pose; false: absolute values
    bool _unscaledTime = false;
    bool _disableObjectAtEnd = false;
    bool _useOnEnable = false;
    engine::AnimationCurve _xPosition = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _yPosition = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _zPosition = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _xRotation = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _yRotation = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _zRotation = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _xScale = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve _yScale = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve _zScale = engine::AnimationCurve::Constant(0, 1, 1);

    float _timer = 0;
    engine::Vector3 _startPosition{0, 0, 0};
    engine::Vector3 _startRotation{0, 0, 0};  // Euler degrees
    engine::Vector3 _startScale{1, 1, 1};
    bool _playing = false;
    engine::LogOnce _noObject;
    engine::LogOnce _badLength;
};

}  // namespace Corvo::Common::Utility
