#pragma once

#include <functional>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "forms/transformation/alien_data.h"

class HUD_Element;

// One form's slot on the selection wheel: its picture, its frame and background, the angle range
// that hovers it and the small animations of fading in, growing while hovered and the red pulse of
// a form that cannot be chosen. Authored per element; its routines run on the wheel that hosts it,
// so they keep running while the wheel's picture is hidden and end with the wheel.
//
// Angles are degrees clockwise from straight up, 0..360. The element at position 0 owns the range
// that wraps over 0 degrees: lower > upper there (330..30 reads as "above 330 or up to 30").
class WheelElement {
public:
    using Callback = std::function<void()>;

    static constexpr float kFadeInStagger = 0.025f;  // game seconds per position before the fade-in
    static constexpr float kFadeInRate = 10;         // per real second
    static constexpr float kScaleRate = 15;          // per game second
    static constexpr float kLockedPulseSpeed = 5;    // one pulse lasts 0.2 game seconds

    // ---- Read-only state --------------------------------------------------------------------------
    bool highlighted() const { return _highlighted; }
    bool unlocked() const { return _unlocked; }
    bool enabled() const { return _enabled; }
    float highlightTimer() const { return _highlightTimer; }  // 0 resting .. 1 fully grown
    int index() const { return _index; }
    AlienData* data() const { return _data.Get(); }
    const engine::Vector2& angleRange() const { return _angleRange; }

    // ---- Called by the wheel ----------------------------------------------------------------------
    // Rests the element (hidden, unscaled, not hovered) and starts its fade-in on `parent`.
    void ResetElement(HUD_Element* parent);
    void SetLockState();               // reads the form's unlocked and enabled values
    bool SetHighlighted(float angle);  // hovered by `angle`; returns the new state
    void UpdateElement();              // starts the grow, shrink or locked animation it needs

    // ---- Routines (run on the parent wheel) -------------------------------------------------------
    engine::Routine FadeInRoutine();                        // staggered by position, real time
    engine::Routine ScaleRoutine(float start, float goal);  // the hover timer toward `goal`, game time
    engine::Routine LockedRoutine();                        // a grow and a shrink: "can't"
    // The red pulse of a form that cannot be chosen: twice, then `callback`.
    engine::Routine Locked(Callback callback);

    // ---- Authoring --------------------------------------------------------------------------------
    struct Parts {
        engine::CanvasGroup* canvasGroup = nullptr;
        engine::RectTransform* elementParent = nullptr;  // scaled as a whole
        engine::Image* backgroundImage = nullptr;
        engine::Image* innerFrameImage = nullptr;
        engine::Image* alienImage = nullptr;
        engine::RectTransform* alienTransform = nullptr;  // the form picture's rectangle
    };
    struct Sprites {
        engine::Ref<engine::Sprite> normalBG, highlightedBG, unlockedFrame, lockedFrame, alien, alienLocked;
    };
    void Set(int index, AlienData* data, engine::Vector2 angleRange, const Parts& parts,
             const Sprites& sprites, engine::Color lockedColor, engine::AnimationCurve selectionScaleCurve);

private:
    engine::RoutineHandle Start(engine::Routine routine);  // on the parent; empty without one
    void Stop(engine::RoutineHandle& routine);             // stops and drops it

    int _index = 0;
    engine::Ref<AlienData> _data;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _elementParent;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _innerFrameImage;
    engine::Ref<engine::Image> _alienImage;
    engine::Ref<engine::RectTransform> _alienTransform;
    engine::Ref<engine::Sprite> _normalBGSprite, _highlightedBGSprite, _unlockedFrameSprite,
        _lockedFrameSprite, _alienSprite, _alienLockedSprite;
    engine::Color _lockedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Vector2 _angleRange{0, 0};  // degrees: lower, upper
    engine::AnimationCurve _selectionScaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _highlightTimer = 0;

    // Held routines: a held handle is dropped only where UpdateElement says, so each hover or
    // un-hover starts one scaling at most (a finished routine still counts as held).
    engine::RoutineHandle _fadeInRoutine, _scaleInRoutine, _scaleOutRoutine, _lockedRoutine;
    engine::Ref<HUD_Element> _parent;

    bool _highlighted = false;
    bool _unlocked = false;
    bool _enabled = false;
};
