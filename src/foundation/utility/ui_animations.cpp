/*
 * Animates alpha, color, position and scale along a curve, frame by frame, as coroutines. Each
 * public function packs its target and end values into a small writer struct and hands it to
 * Tween, which owns the timing, the logging and the callback. Tween reaches the target only
 * through the writer: Alive guards the writes and the callback, First runs once ahead of the first
 * write, and Write takes the curve's value. A new kind of tween therefore needs only a writer with
 * these three methods and a kName for the log.
 */
#include "foundation/utility/ui_animations.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/time.h"

namespace Corvo::Common::Utility {

namespace {

using engine::math::Clamp01;

struct CanvasFade {
    static constexpr const char* kName = "Fade";
    engine::Ref<engine::CanvasGroup> canvas;
    float start, finish;
    bool Alive() const { return static_cast<bool>(canvas); }
    void First() {}
    void Write(float e) { canvas->SetAlpha(start + (finish - start) * e); }
};

// Works for a target with color() and SetColor(). Write replaces only the alpha of the color kept
// by First, so red, green or blue changes made elsewhere during the fade are overwritten.
template <class Target>
struct ColorFade {
    static constexpr const char* kName = "Fade";
    engine::Ref<Target> target;
    float start, finish;
    engine::Color color{};
    bool Alive() const { return static_cast<bool>(target); }
    void First() { color = target->color(); }
    void Write(float e) { target->SetColor({color.r, color.g, color.b, start + (finish - start) * e}); }
};

// Alpha follows e unclamped while position and scale use k: with e = 1.2 and alphas from 0 to 1,
// the alpha is set to 1.2 but k stays at 1.
struct MoveFadeScaleWriter {
    static constexpr const char* kName = "MoveFadeScale";
    engine::Ref<engine::CanvasGroup> canvas;
    engine::Ref<engine::RectTransform> rect;
    float startAlpha, endAlpha;
    engine::Vector2 distanceToMove;
    engine::Vector3 startScale, endScale;
    engine::Vector2 p0{0, 0};
    bool Alive() const { return canvas && rect; }
    // Read before the first write shifts the element, since later positions are all counted from
    // this resting place.
    void First() { p0 = rect->anchoredPosition(); }
    void Write(float e) {
        float k = Clamp01(e);
        canvas->SetAlpha(startAlpha + (endAlpha - startAlpha) * e);
        // The offset shrinks as k grows: for a distance of (0, -40), k = 0 gives p0 + (0, -40), k
        // = 0.25 gives p0 + (0, -30) and k = 1 gives p0.
        rect->SetAnchoredPosition(p0 + distanceToMove * (1 - k));
        rect->transform().SetLocalScale(startScale + (endScale - startScale) * k);
    }
};

struct ScaleWriter {
    static constexpr const char* kName = "Scale";
    engine::Ref<engine::GameObject> target;
    engine::Vector3 start, finish;
    bool Alive() const { return static_cast<bool>(target); }
    void First() {}
    void Write(float e) { target->transform().SetLocalScale(start + (finish - start) * Clamp01(e)); }
};

struct MoveWriter {
    static constexpr const char* kName = "Move";
    engine::Ref<engine::GameObject> target;
    engine::Vector3 start, finish;
    bool Alive() const { return static_cast<bool>(target); }
    void First() {}
    void Write(float e) { target->transform().SetLocalPosition(start + (finish - start) * Clamp01(e)); }
};

struct ColorWriter {
    static constexpr const char* kName = "LerpColor";
    engine::Ref<engine::Image> image;
    engine::Color start, finish;
    bool Alive() const { return static_cast<bool>(image); }
    void First() {}
    // The clamped value drives the whole color, alpha included, unlike the fades.
    void Write(float e) { image->SetColor(start + (finish - start) * Clamp01(e)); }
};

}  // namespace

// Turns the frame's seconds into progress: at speed 4, a 0.02 second frame adds 0.08.
float UIAnimations::GetTime(bool unscaled, float speed) {
    return (unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime()) * speed;
}

// Writer, curve and callback are taken by value because the coroutine lives on after the call that
// made it; references could dangle once it is suspended.
template <class Writer>
engine::Routine UIAnimations::Tween(Writer writer, engine::AnimationCurve curve, float speed, bool unscaled,
                                    Callback callback) {
    if (!writer.Alive()) {
        engine::Log::Error("UIAnimations.{}: the target is missing; nothing is animated.", Writer::kName);
        co_return;
    }
    // Only reported: the pass still takes its usual time and calls back.
    if (curve.length() == 0)
        engine::Log::Error("UIAnimations.{}: the curve has no keys; it is read as 0.", Writer::kName);
    // A negative speed would run backwards for ever; it is taken as a pass of no time instead.
    bool instant = !(speed >= 0);
    // The negated comparison also catches a NaN speed, which a plain test for below 0 would let
    // through.
    if (instant)
        engine::Log::Error("UIAnimations.{}: the speed {} is negative; the tween ends at once.",
                           Writer::kName, speed);
    float t = 0;
    bool first = true;
    while (t < 1) {
        // Time is added before the write, so with steps of 0.4 the curve is read at 0.4, 0.8 and
        // 1.2, never at 0. INFINITY ends the loop after a single write, whatever the frame time.
        t = instant ? INFINITY : t + GetTime(unscaled, speed);
        // The target may have been destroyed while the routine waited for this frame, so it is
        // tested again before it is touched.
        if (!writer.Alive()) co_return;
        if (first) {
            writer.First();
            first = false;
        }
        writer.Write(curve.Evaluate(t));
        co_await engine::NextFrame{};
    }
    // One more wait lies between the last write and this point, hence another test before the
    // callback.
    if (!writer.Alive()) co_return;
    if (callback) callback();
}

engine::Routine UIAnimations::Fade(engine::CanvasGroup* canvas, engine::AnimationCurve curve, float start,
                                   float finish, float speed, bool unscaled, Callback callback) {
    return Tween(CanvasFade{canvas, start, finish}, std::move(curve), speed, unscaled, std::move(callback));
}

// The fixed false selects game time, so the fade stands still while deltaTime is 0.
engine::Routine UIAnimations::Fade(engine::Image* image, engine::AnimationCurve curve, float start,
                                   float finish, float speed, Callback callback) {
    return Tween(ColorFade<engine::Image>{image, start, finish}, std::move(curve), speed, false,
                 std::move(callback));
}

engine::Routine UIAnimations::Fade(engine::SpriteRenderer* sprite, engine::AnimationCurve curve, float start,
                                   float finish, float speed, Callback callback) {
    return Tween(ColorFade<engine::SpriteRenderer>{sprite, start, finish}, std::move(curve), speed, false,
                 std::move(callback));
}

engine::Routine UIAnimations::MoveFadeScale(engine::CanvasGroup* canvas, engine::RectTransform* rect,
                                            engine::AnimationCurve curve, float startAlpha, float endAlpha,
                                            engine::Vector2 distanceToMove, engine::Vector3 startScale,
                                            engine::Vector3 endScale, float speed, Callback callback) {
    // The braces fill the writer's fields in declaration order and leave p0 to First. Reordering
    // fields of the same type there would swap their values without a compile error.
    return Tween(
        MoveFadeScaleWriter{canvas, rect, startAlpha, endAlpha, distanceToMove, startScale, endScale},
        std::move(curve), speed, false, std::move(callback));
}

engine::Routine UIAnimations::Scale(engine::GameObject* target, engine::AnimationCurve curve,
                                    engine::Vector3 start, engine::Vector3 finish, float speed, bool unscaled,
                                    Callback callback) {
    return Tween(ScaleWriter{target, start, finish}, std::move(curve), speed, unscaled, std::move(callback));
}

engine::Routine UIAnimations::Move(engine::GameObject* target, engine::AnimationCurve curve,
                                   engine::Vector3 start, engine::Vector3 finish, float speed,
                                   Callback callback) {
    return Tween(MoveWriter{target, start, finish}, std::move(curve), speed, false, std::move(callback));
}

engine::Routine UIAnimations::LerpColor(engine::Image* image, engine::AnimationCurve curve,
                                        engine::Color start, engine::Color finish, float speed,
                                        Callback callback) {
    return Tween(ColorWriter{image, start, finish}, std::move(curve), speed, false, std::move(callback));
}

}  // namespace Corvo::Common::Utility
