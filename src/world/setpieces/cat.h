#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"

// One place the cat hops to. A point whose object is gone reads as the world origin.
struct CatPoint {
    engine::Ref<engine::GameObject> point;  // where the cat lands
    float jumpHeight = 0;                   // metres: the top of the hop that ends here
    bool stopPoint = false;                 // it waits here until a player comes close
};

// A cat that hops from point to point ahead of the player. At each point it rests `_pauseTime`,
// then hops to the next along a straight line raised by its jump curve; at a stop point it waits
// for a player within `_distanceFromPlayer` first. At the last point it runs its finish triggers,
// once.
//
// The hop's pace is `_speed` divided by the hop's length (distance + jump height), so long and
// short hops take the same time per metre.
class Cat : public engine::Component {
public:
    static constexpr float kPositionSharpness = 24;  // per second: the share of the gap closed
    static constexpr float kRotationSharpness = 16;  // per second
    static constexpr float kTurnDistance = 2;        // metres: closer than this it stops turning
    static constexpr float kLandedTime = 0.99f;      // of the hop: past this it has landed

    // ---- Operations (one frame's steps, in order) -------------------------------------------------
    void AlignPosition();  // eases toward the hop's point at `_currentTime`
    void AlignRotation();  // from the second point on, turns along the hop while still 2 m off
    // The point `t` (clamped to 0..1) along the line p1 -> p2, raised by the curve at t times p2's height.
    engine::Vector3 GetPoint(const CatPoint& p1, const CatPoint& p2, float t) const;
    // 1 / (length of the hop into `_currentPointIndex` + its height); 1 when a point is missing or
    // the hop has no length.
    float GetSpeedMultiplier();
    bool PlayerIsClose() const;  // some player is closer than `_distanceFromPlayer`
    void MoveToNextPoint();      // rests, then sets off toward the next point
    void Finish();               // runs the finish triggers and marks the cat finished

    // ---- Queries ----------------------------------------------------------------------------------
    int currentPointIndex() const { return _currentPointIndex; }
    float currentTime() const { return _currentTime; }
    float pauseTimer() const { return _pauseTimer; }
    bool finished() const { return _finished; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetDistanceFromPlayer(float metres) { _distanceFromPlayer = metres; }
    void SetJumpCurve(engine::AnimationCurve curve) { _jumpCurve = std::move(curve); }
    void SetCatPoints(std::vector<CatPoint> points) { _catPoints = std::move(points); }
    void SetTriggersOnMoveAfterStop(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggersOnMoveAfterStop = std::move(triggers);
    }
    void SetTriggersOnFinish(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggersOnFinish = std::move(triggers);
    }
    void SetPauseTime(float seconds) { _pauseTime = seconds; }

private:
    void Start() override;
    void Update() override;
    void SetTrigger(const char* name);
    const CatPoint& PreviousPoint() const;  // the hop's start: point 0 while at the first point
    const CatPoint& CurrentPoint() const { return _catPoints[_currentPointIndex]; }

    engine::Ref<engine::Animator> _animator;  // none: it hops without "Jump" and "Land"
    float _speed = 1;                         // hop lengths per second, before the multiplier
    float _distanceFromPlayer = 5;            // metres
    engine::AnimationCurve _jumpCurve;        // over 0..1 of the hop: the share of the height
    std::vector<CatPoint> _catPoints;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnMoveAfterStop;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnFinish;
    int _currentPointIndex = 0;
    float _currentTime = 0;  // 0..1 of the hop into the current point
    bool _finished = false;
    bool _jumped = false;      // "Jump" set for this hop
    bool _landed = false;      // "Land" set for this hop
    float _pauseTime = 0.25f;  // seconds of rest at each point
    float _pauseTimer = 0;     // seconds of rest left
    engine::LogOnce _noLength;
};
