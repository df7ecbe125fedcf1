#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "forms/ability_objects/overloadable.h"

// Shuttles between two end points at a steady speed, stopping 5 game seconds at each end. Without an
// overloadable it runs from the start; with one it stands still, its machine sound off, until the
// electric form overloads it, and then shuttles for as long as it exists.
//
// It moves in its parent's space (its local position). To carry players it needs a MovingPlatform
// beside it, which measures what this moves.
class Elevator : public engine::Component {
public:
    static constexpr float kStopSeconds = 5;  // game seconds at each end

    // ---- Queries ----------------------------------------------------------------------------------
    bool active() const { return active_; }  // moving (not stopped, not unpowered)
    const engine::Vector3& currentVelocity() const { return _currentVelocity; }  // metres moved last frame
    const engine::Vector3& currentTarget() const { return _currentTarget; }      // parent space
    const engine::Vector3& startingPos() const { return _startingPos; }          // parent space
    const engine::Vector3& endPoint1() const { return _endPoint1; }              // parent space once started
    const engine::Vector3& endPoint2() const { return _endPoint2; }

    // ---- Commands ---------------------------------------------------------------------------------
    void Reactivate();                                             // moves again (after a stop)
    void OverloadReceived(Overloadable::OverloadableState state);  // Overloaded powers it up

    // ---- Authoring (before it starts) -------------------------------------------------------------
    // Relative to where the elevator stands when it starts.
    void SetEndPoints(const engine::Vector3& first, const engine::Vector3& second);
    void SetStartLocation(float fraction) {
        _startLocation = fraction;
    }  // 0 at the first end, 1 at the second
    void SetMoveSpeed(float metresPerSecond) { _moveSpeed = metresPerSecond; }
    void SetOverloadable(Overloadable* overloadable) { _overloadable = overloadable; }
    void SetLoopingElevatorSound(engine::GameObject* sound) { _loopingElevatorSound = sound; }

private:
    void Start() override;
    void Update() override;
    engine::Routine ReactivateLater();
    void SetSound(bool on);

    engine::Vector3 _startingPos{0, 0, 0};
    engine::Vector3 _currentTarget{0, 0, 0};
    bool active_ = false;
    engine::Ref<Overloadable> _overloadable;  // may be none
    engine::Vector3 _endPoint1{0, 0, 0}, _endPoint2{0, 0, 0};
    float _startLocation = 0;
    float _moveSpeed = 1;                                   // m/s
    engine::Ref<engine::GameObject> _loopingElevatorSound;  // switched on while powered
    engine::Vector3 _currentVelocity{0, 0, 0};
};
