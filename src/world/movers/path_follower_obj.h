#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/path_component.h"
#include "foundation/events/secure_event.h"

// Follows a path from its start with one of four speed states, easing its speed toward the state's
// at a fixed acceleration; motionless stops it dead at once. Its own object goes to the path point at
// its position each frame (held at the end; its rotation is left alone); once past the end it raises
// StopMoving and stops.
//
// The move runs as a routine on this component's object: switching the object off stops it.
class PathFollowerObj : public engine::Component {
public:
    enum class SpeedState : int32_t { slow = 0, normal = 1, fast = 2, motionless = 3 };

    // ---- Queries ----------------------------------------------------------------------------------
    float pathPosition() const { return _pathPosition; }  // path units from the start
    float speed() const { return _speed; }                // m/s now
    float targetSpeed() const { return _targetSpeed; }    // m/s the state asks for
    SpeedState speedState() const { return _speedState; }
    bool moving() const;  // the move routine runs
    engine::PathComponent* currentPath() const { return _path.Get(); }

    // ---- Events -----------------------------------------------------------------------------------
    Corvo::Common::Utility::SecureEvent<>& StopMoving() { return _stopMoving; }  // went past the end

    // ---- Commands ---------------------------------------------------------------------------------
    // Starts over on the path from its start (position 0 at its first step), stopping any move
    // running. Without a path it logs one error and does not move.
    void MoveMe(engine::PathComponent* path);
    void StopMe();  // stops where it is; StopMoving is not raised
    void SetSpeedState(SpeedState state);
    void SetPathPos(int position);  // path units
    void StopFollower();            // motionless
    void UpdateSpeed();             // one frame of easing toward the state's speed
    void OnStopMoving();            // raises StopMoving

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAcceleration(float metresPerSecondSquared) { _acceleration = metresPerSecondSquared; }
    void SetSpeeds(float slow, float normal, float fast);  // m/s

private:
    engine::Routine Move();

    float _acceleration = 1;                                 // m/s per second
    float _pathPosition = 0;                                 // path units
    float _speed = 0;                                        // m/s
    float _targetSpeed = 0;                                  // m/s
    SpeedState _speedState = SpeedState::slow;               // authored; the enumeration's first value
    float _slowSpeed = 0, _normalSpeed = 0, _fastSpeed = 0;  // m/s
    engine::Ref<engine::PathComponent> _path;                // the path being followed
    engine::RoutineHandle _moveRoutine;
    Corvo::Common::Utility::SecureEvent<> _stopMoving;
};
