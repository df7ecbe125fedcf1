/*
 * Raises an obstacle out of the ground and puts it back. Trigger creates the obstacle under the
 * spawn object, records where that object stands and starts a routine that moves it along a curve.
 * ResetTrigger undoes this from the recorded position, so the two can alternate for as long as the
 * chase repeats.
 */
#include "world/movers/morvane_trigger_object.h"

#include <utility>

#include "engine/runtime/routines.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"

void MorvaneTriggerObject::SetObstacle(engine::Prefab* obstacle) {
    _obstacle = obstacle;
}

void MorvaneTriggerObject::SetSpawnLocation(engine::GameObject* spawnLoc) {
    _spawnLoc = spawnLoc;
}

void MorvaneTriggerObject::SetRaise(const engine::Vector3& offset, float seconds,
                                    engine::AnimationCurve curve) {
    _offset = offset;
    _timeToRaise = seconds;
    _animCurve = std::move(curve);
}

void MorvaneTriggerObject::Trigger() {
    if (_triggered) return;
    // Set before the spawn check, so a caller that triggers each frame gets the error once, not
    // once a frame.
    _triggered = true;
    engine::GameObject* spawnLoc = _spawnLoc.Get();
    if (!spawnLoc) {
        engine::Log::Error(
            "MorvaneTriggerObject on \"{}\": no spawn object is set, so nothing rises. Set its "
            "spawn location.",
            gameObject().name());
        return;
    }
    if (const engine::Prefab* obstacle = _obstacle.Get())
        _obstacleCopy = engine::Instantiate(*obstacle, spawnLoc->transform().position(),
                                            spawnLoc->transform().rotation(), &spawnLoc->transform());
    // Each step is placed from this fixed point, so the rise does not accumulate error and a reset
    // can return exactly here.
    _startPos = spawnLoc->transform().position();
    _startKnown = true;
    StopMoveRoutine();
    _moveRoutine = StartRoutine(RaiseRoutine());
}

engine::Routine MorvaneTriggerObject::RaiseRoutine() {
    // Zero must not reach the division below; written this way the test catches NaN as well.
    if (!(_timeToRaise > 0)) {
        PlaceAt(1);
        co_return;
    }
    float timer = _timeToRaise;
    while (timer > 0) {
        timer -= engine::Time::deltaTime();
        // With 1 second to raise and frames of 0.25, the fractions are 0.25, 0.5, 0.75 and 1. A
        // long last frame takes the timer below zero and the fraction past 1.
        PlaceAt(1 - timer / _timeToRaise);
        co_await engine::NextFrame{};
    }
}

void MorvaneTriggerObject::PlaceAt(float fraction) {
    if (engine::GameObject* spawnLoc = _spawnLoc.Get())
        spawnLoc->transform().SetPosition(_startPos +
                                          _offset * engine::math::Clamp01(_animCurve.Evaluate(fraction)));
}

void MorvaneTriggerObject::ResetTrigger() {
    _triggered = false;
    if (_startKnown)
        if (engine::GameObject* spawnLoc = _spawnLoc.Get()) spawnLoc->transform().SetPosition(_startPos);
    if (engine::GameObject* copy = _obstacleCopy.Get()) engine::Destroy(copy);
    _obstacleCopy = {};
    // A raise still under way would otherwise lift the spawn object again on its next frame.
    StopMoveRoutine();
}

void MorvaneTriggerObject::StopMoveRoutine() {
    if (engine::Routines::IsRunning(_moveRoutine)) StopRoutine(_moveRoutine);
    _moveRoutine = {};
}

bool MorvaneTriggerObject::raising() const {
    return engine::Routines::IsRunning(_moveRoutine);
}
