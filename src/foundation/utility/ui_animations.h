#pragma once

#include <functional>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Corvo::Common::Utility {

// One-shot tweens as routines: the caller starts one on a host of its choice (its own component or
// the shared routine host) and may stop it, which leaves the target where the last step put it and
// skips the callback.
//
// Every tween counts t from 0 by `speed` times the frame's time (so a pass lasts about 1/`speed`
// seconds), writes its value for e = curve(t) each frame while t is below 1, and calls `callback`
// (when given) one frame after its last write. Alphas follow e as it is, so a curve that overshoots
// overshoots the alpha; positions, scales and colours take e clamped to [0, 1]. A speed of 0 never
// ends. A negative speed is refused (logged): the tween then writes its end value and calls back
// on the next frame, like a very fast one. A target that is missing at the start is an error; one
// destroyed on the way ends the tween without its callback.
class UIAnimations {
public:
    using Callback = std::function<void()>;

    // Game time unless `unscaled`.
    static engine::Routine Fade(engine::CanvasGroup* canvas, engine::AnimationCurve curve, float start,
                                float finish, float speed, bool unscaled, Callback callback);
    // Game time; red, green and blue stay as they were at the first step.
    static engine::Routine Fade(engine::Image* image, engine::AnimationCurve curve, float start, float finish,
                                float speed, Callback callback);
    static engine::Routine Fade(engine::SpriteRenderer* sprite, engine::AnimationCurve curve, float start,
                                float finish, float speed, Callback callback);
    // Game time. The element slides from its anchored position at the first step plus
    // `distanceToMove` back into that position while it fades and scales.
    static engine::Routine MoveFadeScale(engine::CanvasGroup* canvas, engine::RectTransform* rect,
                                         engine::AnimationCurve curve, float startAlpha, float endAlpha,
                                         engine::Vector2 distanceToMove, engine::Vector3 startScale,
                                         engine::Vector3 endScale, float speed, Callback callback);
    // Local scale; game time unless `unscaled`.
    static engine::Routine Scale(engine::GameObject* target, engine::AnimationCurve curve,
                                 engine::Vector3 start, engine::Vector3 finish, float speed, bool unscaled,
                                 Callback callback);
    // Local position; game time.
    static engine::Routine Move(engine::GameObject* target, engine::AnimationCurve curve,
                                engine::Vector3 start, engine::Vector3 finish, float speed,
                                Callback callback);
    // Game time, channel by channel.
    static engine::Routine LerpColor(engine::Image* image, engine::AnimationCurve curve, engine::Color start,
                                     engine::Color finish, float speed, Callback callback);

private:
    static float GetTime(bool unscaled, float speed);  // the frame's time times `speed`
    // The timing every tween shares; `Writer` names its target and writes the value for e.
    template <class Writer>
    static engine::Routine Tween(Writer writer, engine::AnimationCurve curve, float speed, bool unscaled,
                                 Callback callback);
};

}  // namespace Corvo::Common::Utility
