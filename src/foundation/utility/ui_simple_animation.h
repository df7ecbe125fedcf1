#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Corvo::Common::Utility {

// Plays the nine curves of SimpleAnimation on a list of interface elements, each on its own timer
// and after its own random delay, optionally fading each element through its canvas group.
// Timers are in passes (fractions of the length); a negative timer is a delay still running.
// The animation ends when the last element of the list finishes; the others are not waited for.
class UISimpleAnimation : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void Play();  // activates this object and plays
    void Pause() { _playing = false; }
    void SampleTime(int index);  // poses the element at `index` for its own timer

    // ---- Queries ----------------------------------------------------------------------------------
    bool playing() const { return _playing; }
    const std::vector<float>& timers() const { return _timers; }

    // ---- Authoring --------------------------------------------------------------------------------
    // The elements and the alpha switch are taken as the component starts; set after that, the new
    // list's elements are taken at once (their poses now, fresh delays), and the alpha switch gives
    // or drops the elements' canvas groups at once.
    void SetItems(const std::vector<engine::RectTransform*>& items);
    void SetLength(float seconds) { _length = seconds; }
    void SetStartDelay(const engine::Vector2& passes) { _startDelay = passes; }  // (minimum, maximum)
    void SetSpace(engine::Space space) { _space = space; }
    void SetPlayOnStart(bool play) { _playOnStart = play; }
    void SetLoop(bool loop) { _loop = loop; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
    void SetDestroyObjectAtEnd(bool destroy) { _destroyObjectAtEnd = destroy; }
    void SetPositionCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);
    void SetRotationCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);
    void SetScaleCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);
    void SetAnimateAlpha(bool animate);
    void SetAlphaStartEnd(engine::AnimationCurve curve) { _alphaStartEnd = std::move(curve); }

private:
    void Start() override;
    void Update() override;

    float NewDelay() const;   // minus a random number of passes from the delay range
    void TakeElements();      // the per-element lists, afresh from _items
    void TakeCanvasGroups();  // _cgs, afresh: one per element when _animateAlpha, else none

    std::vector<engine::Ref<engine::RectTransform>> _items;
    float _length = 1;                  // seconds of one pass
    engine::Vector2 _startDelay{0, 0};  // passes, not seconds
    engine::Space _space = engine::Space::Self;
    bool _playOnStart = false;
    bool _loop = false;
    bool _unscaledTime = false;
    bool _destroyObjectAtEnd = false;  // this component's own object
    engine::AnimationCurve _xPosition = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _yPosition = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _zPosition = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _xRotation = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _yRotation = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _zRotation = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _xScale = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve _yScale = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve _zScale = engine::AnimationCurve::Constant(0, 1, 1);
    bool _animateAlpha = false;
    engine::AnimationCurve _alphaStartEnd = engine::AnimationCurve::Constant(0, 1, 1);

    // One entry per element, in the order of _items.
    std::vector<float> _timers;
    std::vector<engine::Vector3> _startPositions;
    std::vector<engine::Vector3> _startRotations;  // local Euler degrees
    std::vector<engine::Vector3> _startScales;
    std::vector<engine::Ref<engine::CanvasGroup>> _cgs;  // filled only when _animateAlpha
    bool _playing = false;
    engine::LogOnce _noItems;
    engine::LogOnce _badLength;
};

}  // namespace Corvo::Common::Utility
