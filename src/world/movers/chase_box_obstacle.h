#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

// A box knocked aside in a chase: over its animation it slides along the object's forward direction
// by a curve, bounces on the ground below by a second curve, spins about its own x axis and is gone
// a set time after it starts.
class ChaseBoxObstacle : public engine::Component {
public:
    static constexpr float kRayHeight = 2;    // metres above the box the ground probe starts
    static constexpr float kRayLength = 100;  // metres

    // ---- Commands ---------------------------------------------------------------------------------
    void ResetAnim() { _animationTimer = 0; }  // plays the animation again from its start

    // ---- Queries ----------------------------------------------------------------------------------
    float animationTimer() const { return _animationTimer; }  // 0..1 through the animation

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBoxObject(engine::GameObject* box);
    void SetCurves(engine::AnimationCurve bounce, engine::AnimationCurve lateralMotion);
    void SetBounce(float bounceHeight, float heightOffset);  // metres
    void SetAnimationLength(float seconds) { _animationLength = seconds; }
    void SetLateralDistance(float metres) { _lateralDistance = metres; }
    void SetSpinAmount(float degrees) { _spinAmount = degrees; }
    void SetDestroyTime(float seconds) { _destroyTime = seconds; }

private:
    void Start() override;  // the destruction is set for _destroyTime from now
    void Update() override;

    engine::Ref<engine::GameObject> _boxObject;  // the box moved; the ground probe skips it
    engine::AnimationCurve _bounceCurve;         // over 0..1, times _bounceHeight
    engine::AnimationCurve _lateralMotionCurve;  // over 0..1, times _lateralDistance
    float _bounceHeight = 1;                     // metres
    float _heightOffset = 0;                     // metres above the ground
    float _animationLength = 1;                  // seconds; not positive: the animation is skipped
    float _lateralDistance = 5;                  // metres
    float _spinAmount = 360;                     // degrees at the end of the slide
    float _destroyTime = 5;                      // game seconds after start
    float _animationTimer = 0;                   // 0..1
    std::vector<engine::RaycastHit> _hits;       // the ground probe's, reused
};
