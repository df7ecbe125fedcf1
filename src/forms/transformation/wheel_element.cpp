/*
 * Keeps one wheel slot's look in step with its form's state and the stick. The wheel calls
 * ResetElement and SetLockState on opening, then SetHighlighted and UpdateElement while it is
 * open. The animations are routines started on the parent wheel, and UpdateElement uses the held
 * handles as its memory of which animation has been started for the current hover state.
 * _highlightTimer is shared by growing and shrinking, so one can take over where the other was
 * interrupted.
 */
#include "forms/transformation/wheel_element.h"

#include <utility>

#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/animation_curves.h"
#include "foundation/utility/ui_animations.h"
#include "ui/hud/hud_element.h"

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

void SetUniformScale(engine::RectTransform* rect, float scale) {
    if (rect) rect->transform().SetLocalScale({scale, scale, scale});
}

}  // namespace

void WheelElement::Set(int index, AlienData* data, engine::Vector2 angleRange, const Parts& parts,
                       const Sprites& sprites, engine::Color lockedColor,
                       engine::AnimationCurve selectionScaleCurve) {
    _index = index;
    _data = data;
    _angleRange = angleRange;
    _canvasGroup = parts.canvasGroup;
    _elementParent = parts.elementParent;
    _backgroundImage = parts.backgroundImage;
    _innerFrameImage = parts.innerFrameImage;
    _alienImage = parts.alienImage;
    _alienTransform = parts.alienTransform;
    _normalBGSprite = sprites.normalBG;
    _highlightedBGSprite = sprites.highlightedBG;
    _unlockedFrameSprite = sprites.unlockedFrame;
    _lockedFrameSprite = sprites.lockedFrame;
    _alienSprite = sprites.alien;
    _alienLockedSprite = sprites.alienLocked;
    _lockedColor = lockedColor;
    _selectionScaleCurve = std::move(selectionScaleCurve);
}

// ---- Called by the wheel --------------------------------------------------------------------------

void WheelElement::ResetElement(HUD_Element* parent) {
    // Start and Stop work through the parent, so it has to be set before either is called; without
    // one, Start runs nothing.
    _parent = parent;
    _highlightTimer = 0;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0);
    SetUniformScale(_elementParent.Get(), 1);
    SetUniformScale(_alienTransform.Get(), 1);
    _highlighted = false;
    // A fade-in left from an earlier reset would write the same alpha and scale as the new one.
    Stop(_fadeInRoutine);
    _fadeInRoutine = Start(FadeInRoutine());
}

void WheelElement::SetLockState() {
    _unlocked = Actor_Transformation::IsUnlocked(_data.Get());
    if (engine::Image* picture = _alienImage.Get()) {
        picture->SetSprite(_unlocked ? _alienSprite : _alienLockedSprite);
        picture->SetColor(_unlocked ? kWhite : _lockedColor);
    }
    if (engine::Image* frame = _innerFrameImage.Get()) {
        frame->SetSprite(_unlocked ? _unlockedFrameSprite : _lockedFrameSprite);
        frame->SetColor(kWhite);
    }
    // A locked form keeps the enabled value it had: only unlocked forms are asked.
    if (!_unlocked) return;
    _enabled = Actor_Transformation::IsEnabled(_data.Get());
    if (_enabled) return;
    // A form that is unlocked but disabled keeps its own picture, only tinted, whereas a locked
    // one shows the locked sprite.
    if (engine::Image* picture = _alienImage.Get()) picture->SetColor(_lockedColor);
    if (engine::Image* frame = _innerFrameImage.Get()) frame->SetSprite(_lockedFrameSprite);
}

bool WheelElement::SetHighlighted(float angle) {
    const float lower = _angleRange.x;
    const float upper = _angleRange.y;
    // The lower bound is excluded and the upper included, so neighbours sharing a border are not
    // both hovered: with 330..30 at position 0 and 30..90 next to it, 30 belongs to position 0.
    // For position 0 either test is enough: 350 passes the first, 10 the second, and 100 neither.
    _highlighted = _index == 0 ? (angle > lower || angle <= upper) : (lower < angle && angle <= upper);
    return _highlighted;
}

void WheelElement::UpdateElement() {
    const bool choosable = _unlocked && _enabled;
    if (!_highlighted) {
        // Shrinking starts once, from wherever the timer stands: an element left at 0.6 shrinks
        // from 0.6 without a jump. Dropping the grow handle here is what lets the next hover start
        // again.
        if (!_scaleOutRoutine) {
            Stop(_scaleInRoutine);
            _scaleOutRoutine = Start(ScaleRoutine(_highlightTimer, 0));
        }
        Stop(_lockedRoutine);
    } else if (!_scaleInRoutine) {
        Stop(_scaleOutRoutine);
        if (choosable)
            _scaleInRoutine = Start(ScaleRoutine(_highlightTimer, 1));
        else
            _lockedRoutine = Start(LockedRoutine());
    }
    if (choosable)
        if (engine::Image* background = _backgroundImage.Get())
            background->SetSprite(_highlighted ? _highlightedBGSprite : _normalBGSprite);
}

// ---- Routines -------------------------------------------------------------------------------------

engine::Routine WheelElement::FadeInRoutine() {
    // Position 4 waits 0.1 game seconds, so the elements appear one after another around the
    // wheel.
    co_await engine::WaitSeconds{static_cast<float>(_index) * kFadeInStagger};
    float timer = 0;
    while (true) {
        timer += kFadeInRate * engine::Time::unscaledDeltaTime();
        const float e = _selectionScaleCurve.Evaluate(timer);
        SetUniformScale(_elementParent.Get(), 0.75f + 0.25f * e);
        if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(e);
        // Tested after the values are applied, so the end of the curve is shown before the routine
        // finishes.
        if (timer >= 1) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine WheelElement::ScaleRoutine(float start, float goal) {
    _highlightTimer = start;
    // Nothing is written when the timer already stands at the goal. A full way from 0 to 1 takes 1
    // / 15, about 0.07 game seconds.
    while (!engine::math::Approximately(_highlightTimer, goal)) {
        _highlightTimer =
            engine::math::MoveTowards(_highlightTimer, goal, kScaleRate * engine::Time::deltaTime());
        const float e = _selectionScaleCurve.Evaluate(_highlightTimer);
        SetUniformScale(_elementParent.Get(), 1 + 0.1f * e);
        SetUniformScale(_alienTransform.Get(), 1 + 0.25f * e);
        co_await engine::NextFrame{};
    }
}

engine::Routine WheelElement::LockedRoutine() {
    // Both halves are held in _scaleInRoutine so that UpdateElement can stop them when the stick
    // moves on. The element comes to rest at 0.25, still slightly enlarged, until it is no longer
    // hovered.
    _scaleInRoutine = Start(ScaleRoutine(0, 0.75f));
    co_await _scaleInRoutine;
    _scaleInRoutine = Start(ScaleRoutine(0.75f, 0.25f));
    co_await _scaleInRoutine;
}

engine::Routine WheelElement::Locked(Callback callback) {
    using Corvo::Common::Utility::AnimationCurves;
    using Corvo::Common::Utility::UIAnimations;
    const AnimationCurves* curves = AnimationCurves::instance();  // logs when missing
    const engine::AnimationCurve pulse = curves ? curves->pingPong : engine::AnimationCurve();
    for (int i = 0; i < 2; ++i) {
        // The frame's pulse is started but not awaited, so it runs alongside the picture's.
        // Without a picture, the wait of 1 / 5 = 0.2 s gives the same rhythm.
        if (engine::Image* frame = _innerFrameImage.Get())
            Start(UIAnimations::LerpColor(frame, pulse, _lockedColor, kRed, kLockedPulseSpeed, nullptr));
        if (engine::Image* picture = _alienImage.Get())
            co_await Start(
                UIAnimations::LerpColor(picture, pulse, _lockedColor, kRed, kLockedPulseSpeed, nullptr));
        else
            co_await engine::WaitSeconds{1 / kLockedPulseSpeed};
    }
    // Has to stay last: the wheel's callback closes the wheel, which stops its routines, this one
    // among them.
    if (callback) callback();
}

engine::RoutineHandle WheelElement::Start(engine::Routine routine) {
    HUD_Element* parent = _parent.Get();
    return parent ? parent->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
}

void WheelElement::Stop(engine::RoutineHandle& routine) {
    if (HUD_Element* parent = _parent.Get(); parent && routine) parent->StopRoutine(routine);
    // The handle is emptied even without a parent, because UpdateElement reads an empty handle as
    // an animation not yet started.
    routine = {};
}
