/*
 * Move is a routine that, once a frame, eases the speed, advances the path position by it and
 * places the object there. MoveMe and StopMe start and end it, while the speed state can change at
 * any time and takes effect at the next UpdateSpeed.
 */
#include "world/movers/path_follower_obj.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"

void PathFollowerObj::SetSpeeds(float slow, float normal, float fast) {
    _slowSpeed = slow;
    _normalSpeed = normal;
    _fastSpeed = fast;
}

bool PathFollowerObj::moving() const {
    return engine::Routines::IsRunning(_moveRoutine);
}

void PathFollowerObj::MoveMe(engine::PathComponent* path) {
    StopMe();
    _path = path;
    if (!path) {
        engine::Log::Error("PathFollowerObj on \"{}\" was given no path to follow; it stays where it is.",
                           gameObject().name());
        return;
    }
    // The speed isn't reset, so a new move begins at whatever speed the last one left.
    _moveRoutine = StartRoutine(Move());
}

void PathFollowerObj::StopMe() {
    StopRoutine(_moveRoutine);
    _moveRoutine = {};
}

void PathFollowerObj::SetSpeedState(SpeedState state) {
    _speedState = state;
}

void PathFollowerObj::SetPathPos(int position) {
    _pathPosition = static_cast<float>(position);
}

void PathFollowerObj::StopFollower() {
    SetSpeedState(SpeedState::motionless);
}

void PathFollowerObj::UpdateSpeed() {
    switch (_speedState) {
        case SpeedState::slow:
            _targetSpeed = _slowSpeed;
            break;
        case SpeedState::normal:
            _targetSpeed = _normalSpeed;
            break;
        case SpeedState::fast:
            _targetSpeed = _fastSpeed;
            break;
        case SpeedState::motionless:
            // Zeroing both leaves the easing below with no gap to close, so the stop is immediate.
            _speed = _targetSpeed = 0;
            break;
    }
    // At an acceleration of 2 and a frame of 0.02 s, the speed changes by at most 0.04 m/s.
    _speed = engine::math::MoveTowards(_speed, _targetSpeed, _acceleration * engine::Time::deltaTime());
}

void PathFollowerObj::OnStopMoving() {
    _stopMoving.Invoke();
}

engine::Routine PathFollowerObj::Move() {
    _pathPosition = 0;
    while (true) {
        const engine::PathComponent* path = _path.Get();
        if (!path) break;  // the path went while it was followed
        UpdateSpeed();
        _pathPosition += engine::Time::deltaTime() * _speed;
        transform().SetPosition(path->GetPointAtDistance(_pathPosition, engine::EndOfPath::Stop));
        if (_pathPosition > path->length()) {
            // Cleared before the event, so a listener that calls MoveMe neither stops this routine
            // from inside nor has its new handle wiped afterwards.
            _moveRoutine = {};
            OnStopMoving();
            co_return;
        }
        co_await engine::NextFrame{};
    }
    _moveRoutine = {};
}
