#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// A burst: from its start every item bounces from the burst's position out to its own place on a
// ring around it, and once all have landed the burst's object goes. Item i of n sets off at the
// angle 2 pi i / n (radians from +x toward +z), give or take the angle variance, at the blast radius
// times a factor from the radius variance.
//
// The variances draw from the burst's own random stream, never the global one: a burst near a road
// must not shift the draws of the fights scripted there. Every burst draws the same sequence.
class BounceItems : public engine::Component {
public:
    static constexpr uint32_t kRandomSeed = 0xb0a5;

    // ---- Operations -------------------------------------------------------------------------------
    void MoveItems();                         // every item sets off from the burst's position
    engine::Vector3 CalculatePos(int index);  // item `index`'s landing place (draws two values)
    engine::Routine BounceRoutine(engine::Ref<engine::GameObject> item, engine::Vector3 target);
    void DebugExplosion() { MoveItems(); }  // bursts again from where the burst stands

    // ---- Queries ----------------------------------------------------------------------------------
    int movesCompleted() const { return movesCompleted_; }

    // ---- Authoring (before start) -----------------------------------------------------------------
    void SetItems(std::vector<engine::Ref<engine::GameObject>> items) { _items = std::move(items); }
    void SetBlastRadius(float metres) { _blastRadius = metres; }
    void SetBounceCurve(engine::AnimationCurve curve) { _bounceCurve = std::move(curve); }
    void SetSpeedCurve(engine::AnimationCurve curve) { _speedCurve = std::move(curve); }
    void SetBounceTime(float seconds) { _bounceTime = seconds; }
    void SetBlastRadiusVarianceRange(const engine::Vector2& range) { _blastRadiusVarianceRange = range; }
    void SetAngleVarianceRange(const engine::Vector2& radians) { _angleVarianceRange = radians; }
    void SetBounceHeightMultiplier(float metres) { _bounceHeightMultiplier = metres; }

private:
    void Start() override;
    void MoveCompleted();

    std::vector<engine::Ref<engine::GameObject>> _items;
    float _blastRadius = 3;                           // metres
    engine::AnimationCurve _bounceCurve;              // over 0..1 of the bounce: share of the height
    engine::AnimationCurve _speedCurve;               // over 0..1: how fast the bounce's time runs
    float _bounceTime = 1;                            // seconds at a speed of 1
    engine::Vector2 _blastRadiusVarianceRange{1, 1};  // factor on the radius, drawn in x..y
    engine::Vector2 _angleVarianceRange{0, 0};        // radians added to the angle, drawn in x..y
    float _bounceHeightMultiplier = 1;                // metres at a bounce curve of 1
    int movesCompleted_ = 0;                          // items landed
    engine::RandomStream _random{kRandomSeed};
    engine::LogOnce _stalledSpeed;
};
