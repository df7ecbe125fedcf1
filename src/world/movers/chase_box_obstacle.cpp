/*
 * Plays a box's slide, bounce and spin from one timer that runs from 0 to 1. Each Update places
 * the box on the slide line, lifts it from the ground found there, then advances the timer and
 * sets the spin. Start schedules the destruction once, so ResetAnim replays the motion but does
 * not extend the object's life.
 */
#include "world/movers/chase_box_obstacle.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "world/movers/chase_placement.h"

void ChaseBoxObstacle::SetBoxObject(engine::GameObject* box) {
    _boxObject = box;
}

void ChaseBoxObstacle::SetCurves(engine::AnimationCurve bounce, engine::AnimationCurve lateralMotion) {
    _bounceCurve = std::move(bounce);
    _lateralMotionCurve = std::move(lateralMotion);
}

void ChaseBoxObstacle::SetBounce(float bounceHeight, float heightOffset) {
    _bounceHeight = bounceHeight;
    _heightOffset = heightOffset;
}

void ChaseBoxObstacle::Start() {
    if (!(_animationLength > 0))
        engine::Log::Error(
            "ChaseBoxObstacle on \"{}\": an animation length of {} seconds is not positive; the box "
            "jumps to the end of its animation. Give it a length above 0.",
            gameObject().name(), _animationLength);
    engine::Destroy(&gameObject(), _destroyTime);
}

void ChaseBoxObstacle::Update() {
    engine::GameObject* box = _boxObject.Get();
    if (!box) return;
    engine::Transform& boxTransform = box->transform();
    const float t = _animationTimer;

    // Measured from this object and not from the box, so the offset does not build up from frame
    // to frame.
    const engine::Vector3 position =
        transform().position() + transform().forward() * (_lateralMotionCurve.Evaluate(t) * _lateralDistance);
    // Without ground below, the box keeps this position and has no bounce.
    boxTransform.SetPosition(position);

    engine::Vector3 ground;
    if (FindGroundBelow(position, kRayHeight, kRayLength, &boxTransform, _hits, ground))
        boxTransform.SetPosition(ground + engine::math::Up() *
                                              (_bounceCurve.Evaluate(t) * _bounceHeight + _heightOffset));

    // A length that is not positive would divide by zero: the animation counts as over at once.
    _animationTimer = _animationLength > 0
                          ? engine::math::MoveTowards(t, 1, engine::Time::deltaTime() / _animationLength)
                          : 1.0f;
    // Clamped so a slide curve that overshoots to 1.2 still turns the box no further than
    // _spinAmount; at 0.5 a spin of 360 gives 180 degrees.
    const float spin = _spinAmount * engine::math::Clamp01(_lateralMotionCurve.Evaluate(_animationTimer));
    boxTransform.SetLocalRotation(engine::math::AngleAxis(spin, engine::math::Right()));
}
