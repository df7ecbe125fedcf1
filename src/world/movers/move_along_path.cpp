/*
 * Advances a distance along a path and places the carried object there. Awake runs Init, which
 * subscribes, places the root and may call Activate; Activate starts the Move routine, which adds
 * to the distance each frame. _complete ends that routine, and _moveRoutine tells whether one is
 * running. Restart ends the run, sets a new distance and goes through Init again before telling
 * its listeners.
 */
#include "world/movers/move_along_path.h"

#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/trigger_object.h"

void MoveAlongPath::SetRoot(engine::Transform* root) {
    _root = root ? &root->gameObject() : nullptr;
}

void MoveAlongPath::SetMoveFasterTrigger(TriggerObject* volume) {
    _moveFasterTrigger = volume;
}

bool MoveAlongPath::moving() const {
    return engine::Routines::IsRunning(_moveRoutine);
}

float MoveAlongPath::GetClosestDistanceAlongPath(const engine::Vector3& position) const {
    const engine::PathComponent* path = _path.Get();
    return path ? path->GetClosestDistanceAlongPath(position) : 0;
}

void MoveAlongPath::Awake() {
    Init();
}

bool MoveAlongPath::CanMove() {
    const engine::PathComponent* path = _path.Get();
    const char* fault = !path                 ? "has no path"
                        : !_root              ? "has no object to carry"
                        : path->length() <= 0 ? "has a path of no length"
                                              : nullptr;
    if (!fault) return true;
    _cannotMove.Error(
        "MoveAlongPath on \"{}\" {}; it stays where it is. Give it a path with a length and "
        "the object it carries.",
        gameObject().name(), fault);
    return false;
}

void MoveAlongPath::Init() {
    // The event keeps one registration of a listener, so a second Init subscribes nothing more.
    if (TriggerObject* volume = _moveFasterTrigger.Get())
        volume->triggerEvent().AddListener(this, &MoveAlongPath::MoveFaster);
    if (!CanMove()) return;
    // Position only: the root keeps its own rotation until the first moving frame.
    PlaceRoot(false);
    if (_moveOnAwake) Activate();
}

void MoveAlongPath::Activate() {
    if (moving() || !CanMove()) return;
    // Left set, it would end the new routine on its first pass.
    _complete = false;
    _moveRoutine = StartRoutine(Move());
}

void MoveAlongPath::AdjustSpeed(float speed) {
    _speed = speed;
}

void MoveAlongPath::Restart(float distance) {
    if (!moving()) return;
    StopRoutine(_moveRoutine);
    // The old run has to be over before Init, because Activate does nothing while moving. Without
    // move on awake, Init just places the root and the mover stays idle until something activates
    // it.
    _moveRoutine = {};
    _distance = distance;
    Init();
    // Raised last, so listeners that read currentDistance see the new run's distance.
    _restartEvent.Invoke();
}

void MoveAlongPath::MoveFaster(TriggerObject*) {
    _changeSpeed = true;
}

engine::Routine MoveAlongPath::Move() {
    while (true) {
        if (_complete) {
            _moveRoutine = {};
            co_return;
        }
        if (!CanMove()) {  // the path or the root went while it moved
            _moveRoutine = {};
            co_return;
        }
        // At speed 5 a frame of 0.02 seconds adds 0.1; once the faster flag is set, the default 15
        // adds 0.3 whatever _speed says.
        _distance += engine::Time::deltaTime() * (_changeSpeed ? _extraSpeedMultiplier : _speed);
        // A looping distance is not wrapped here; PlaceRoot looks it up in Loop mode. Without
        // looping, a step from 9.9 to 10.2 on a path of length 10 skips the placement and
        // completes.
        if (_loop || _distance < _path->length()) {
            PlaceRoot(true);
        } else {
            // Complete before the event: a listener that restarts the mover starts a fresh run,
            // which this one must not then end.
            _complete = true;
            _completeEvent.Invoke();
        }
        co_await engine::NextFrame{};
    }
}

void MoveAlongPath::PlaceRoot(bool withRotation) {
    const engine::PathComponent* path = _path.Get();
    engine::GameObject* root = _root.Get();
    if (!path || !root) return;
    const engine::Vector3 point = path->GetPointAtDistance(_distance, engine::EndOfPath::Loop);
    if (withRotation)
        root->transform().SetPositionAndRotation(
            point, path->GetRotationAtDistance(_distance, engine::EndOfPath::Loop) * _rotOffset);
    else
        root->transform().SetPosition(point);
}
