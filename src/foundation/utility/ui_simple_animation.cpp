/*
 * Poses a list of interface elements from one shared set of curves, each element by its own timer.
 * Start records the elements' poses and draws their delays; Update then advances the timers and
 * calls SampleTime, which combines the recorded pose with the curves at that time. The recorded
 * lists match _items by index, so a change to _items after the start has to go through
 * TakeElements.
 */
#include "foundation/utility/ui_simple_animation.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/tween_curves.h"

namespace Corvo::Common::Utility {

// Before the start the list is only stored, as Start takes the elements itself. Later the
// per-element lists must be rebuilt here, or their indexes would still belong to the old items.
void UISimpleAnimation::SetItems(const std::vector<engine::RectTransform*>& items) {
    _items.assign(items.begin(), items.end());
    if (hasStarted()) TakeElements();
}

void UISimpleAnimation::SetAnimateAlpha(bool animate) {
    _animateAlpha = animate;
    if (hasStarted()) TakeCanvasGroups();
}

void UISimpleAnimation::SetPositionCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                          engine::AnimationCurve z) {
    _xPosition = std::move(x);
    _yPosition = std::move(y);
    _zPosition = std::move(z);
}

void UISimpleAnimation::SetRotationCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                          engine::AnimationCurve z) {
    _xRotation = std::move(x);
    _yRotation = std::move(y);
    _zRotation = std::move(z);
}

void UISimpleAnimation::SetScaleCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                       engine::AnimationCurve z) {
    _xScale = std::move(x);
    _yScale = std::move(y);
    _zScale = std::move(z);
}

// Negative, so that the timer climbs through the delay up to 0: a range of (0.5, 1) gives a timer
// between -1 and -0.5, which at a length of 2 seconds means a wait of 1 to 2 seconds.
float UISimpleAnimation::NewDelay() const {
    return -engine::Random::Range(_startDelay.x, _startDelay.y);
}

// The timers are left alone, so playing after Pause goes on from where it stopped.
void UISimpleAnimation::Play() {
    gameObject().SetActive(true);
    _playing = true;
}

void UISimpleAnimation::Start() {
    const std::string& name = gameObject().name();
    ReportKeylessCurve(_xPosition, "UISimpleAnimation", name, "_xPosition", 0);
    ReportKeylessCurve(_yPosition, "UISimpleAnimation", name, "_yPosition", 0);
    ReportKeylessCurve(_zPosition, "UISimpleAnimation", name, "_zPosition", 0);
    ReportKeylessCurve(_xRotation, "UISimpleAnimation", name, "_xRotation", 0);
    ReportKeylessCurve(_yRotation, "UISimpleAnimation", name, "_yRotation", 0);
    ReportKeylessCurve(_zRotation, "UISimpleAnimation", name, "_zRotation", 0);
    ReportKeylessCurve(_xScale, "UISimpleAnimation", name, "_xScale", 1);
    ReportKeylessCurve(_yScale, "UISimpleAnimation", name, "_yScale", 1);
    ReportKeylessCurve(_zScale, "UISimpleAnimation", name, "_zScale", 1);
    if (_animateAlpha) ReportKeylessCurve(_alphaStartEnd, "UISimpleAnimation", name, "_alphaStartEnd", 1);

    // Must come before the first pose, because SampleTime reads the lists filled here.
    TakeElements();
    if (_playOnStart) {
        Play();
        if (_items.empty())
            _noItems.Error("UISimpleAnimation on \"{}\": it has no elements to animate; it does nothing.",
                           name);
        else
            SampleTime(0);
    }
}

void UISimpleAnimation::TakeElements() {
    _startPositions.clear();
    _startRotations.clear();
    _startScales.clear();
    _timers.clear();
    for (const engine::Ref<engine::RectTransform>& item : _items) {
        // A missing element still gets entries, with a neutral pose, so that the indexes keep
        // matching _items.
        const engine::RectTransform* rect = item.Get();
        const engine::Transform* element = rect ? &rect->transform() : nullptr;
        _startPositions.push_back(element ? element->localPosition() : engine::Vector3{0, 0, 0});
        _startRotations.push_back(element ? element->localEulerAngles() : engine::Vector3{0, 0, 0});
        _startScales.push_back(element ? element->localScale() : engine::Vector3{1, 1, 1});
        _timers.push_back(NewDelay());
    }
    TakeCanvasGroups();
}

void UISimpleAnimation::TakeCanvasGroups() {
    _cgs.clear();
    if (!_animateAlpha) return;
    for (const engine::Ref<engine::RectTransform>& item : _items) {
        engine::CanvasGroup* group = nullptr;
        if (engine::RectTransform* rect = item.Get()) {
            group = rect->GetComponent<engine::CanvasGroup>();
            if (!group) group = rect->gameObject().AddComponent<engine::CanvasGroup>();
            // Set at once, so an element still waiting out its delay already shows the opening
            // alpha.
            if (group) group->SetAlpha(EvaluateOr(_alphaStartEnd, 0, 1));
        }
        // A null group is stored too, which keeps _cgs in step with _items.
        _cgs.emplace_back(group);
    }
}

void UISimpleAnimation::Update() {
    if (!_playing) return;
    if (_items.empty()) {
        _noItems.Error("UISimpleAnimation on \"{}\": it has no elements to animate; it stops.",
                       gameObject().name());
        _playing = false;
        return;
    }
    float delta = _unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    bool validLength = _length > 0;
    if (!validLength)
        _badLength.Error(
            "UISimpleAnimation on \"{}\": the length {} is not positive; each pass ends at once.",
            gameObject().name(), _length);
    // With a length of 2 seconds, a 0.5 second frame moves a timer by 0.25.
    float step = validLength ? delta / _length : INFINITY;
    // The end of a pass is tested in seconds, with the slack of every timer, as SimpleAnimation does.
    auto passDone = [&](float timer) {
        return !validLength || engine::TimeReached(timer * _length, _length);
    };
    for (int i = 0; i < static_cast<int>(_timers.size()); ++i) {
        // A delayed element with a pass of no time waits out nothing: it finishes at once.
        _timers[i] = validLength ? _timers[i] + step : std::fmax(_timers[i], 1.0f);
        // At or below 0 the delay is still running and the element keeps the pose it has.
        if (_timers[i] > 0) SampleTime(i);
        // Comes after the sampling, so the end pose is written before the timer is replaced. Each
        // pass draws a fresh delay, and time beyond the end is dropped.
        if (_loop && passDone(_timers[i])) _timers[i] = NewDelay();
    }
    // The return for an empty list keeps back() valid. With timers of 0.7 and 1.0 playing stops
    // here, and the first element stays posed at 0.7.
    if (!_loop && passDone(_timers.back())) {
        _playing = false;
        if (_destroyObjectAtEnd) engine::Destroy(&gameObject());
    }
}

void UISimpleAnimation::SampleTime(int index) {
    // _timers is empty until the elements are taken, so a call before that does nothing.
    if (index < 0 || index >= static_cast<int>(_timers.size())) return;
    engine::RectTransform* rect = _items[index].Get();
    if (!rect) return;
    engine::Transform& element = rect->transform();
    float t = _timers[index];
    engine::Vector3 offset = EvaluateAxes(_xPosition, _yPosition, _zPosition, t, 0);
    // In Self space the offset passes through the element's own transform, as the previous sample
    // left it, and is added to the recorded position. Otherwise the curves give the local position
    // outright and the recorded one is not used.
    if (_space == engine::Space::Self)
        element.SetLocalPosition(_startPositions[index] + element.TransformVector(offset));
    else
        element.SetLocalPosition(offset);
    element.SetLocalRotation(
        engine::math::Euler(_startRotations[index] + EvaluateAxes(_xRotation, _yRotation, _zRotation, t, 0)));
    // Scale curves are factors, hence the neutral 1: a start of 2 with a curve value of 1.5 gives
    // 3.
    element.SetLocalScale(_startScales[index] * EvaluateAxes(_xScale, _yScale, _zScale, t, 1));
    // This test must precede the indexing, because _cgs is empty when alpha is not animated.
    if (_animateAlpha)
        if (engine::CanvasGroup* group = _cgs[index].Get()) group->SetAlpha(EvaluateOr(_alphaStartEnd, t, 1));
}

}  // namespace Corvo::Common::Utility
