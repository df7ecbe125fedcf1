/*
 * Moves an object back and forth between two points with a pause at each. Start shifts the end
 * points into parent space, then either powers up at once or waits for the overload event. Update
 * steps toward the target; on arrival it swaps the target, clears active_ and leaves a routine to
 * set it again.
 */
#include "world/movers/elevator.h"

#include <algorithm>

#include "engine/core/move_towards.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"

void Elevator::SetEndPoints(const engine::Vector3& first, const engine::Vector3& second) {
    _endPoint1 = first;
    _endPoint2 = second;
}

void Elevator::SetSound(bool on) {
    if (engine::GameObject* sound = _loopingElevatorSound.Get()) sound->SetActive(on);
}

void Elevator::Start() {
    const engine::Vector3 origin = transform().localPosition();
    // With an origin at y 2 and end points at y 0 and 10, the ends become 2 and 12, and a start
    // location of 0.25 places it at 4.5.
    _endPoint1 += origin;
    _endPoint2 += origin;
    _startingPos = glm::mix(_endPoint1, _endPoint2, std::clamp(_startLocation, 0.0f, 1.0f));
    transform().SetLocalPosition(_startingPos);
    // The first trip heads for the second end whatever the start location; an elevator that starts
    // there arrives in its first active frame and pauses.
    _currentTarget = _endPoint2;
    Overloadable* overloadable = _overloadable.Get();
    if (!overloadable) {
        active_ = true;
        SetSound(true);
        return;
    }
    SetSound(false);
    overloadable->overloadStateEvent().AddListener(this, &Elevator::OverloadReceived);
    // An overload restored from the save may have been raised before this elevator listened.
    if (overloadable->currentState() == Overloadable::OverloadableState::Overloaded)
        OverloadReceived(Overloadable::OverloadableState::Overloaded);
}

void Elevator::Update() {
    if (!active_) {
        _currentVelocity = {0, 0, 0};
        return;
    }
    const engine::Vector3 before = transform().localPosition();
    const engine::Vector3 after =
        engine::math::MoveTowards(before, _currentTarget, _moveSpeed * engine::Time::deltaTime());
    transform().SetLocalPosition(after);
    _currentVelocity = after - before;
    // Exact comparison works because MoveTowards lands on the target itself once it is within one
    // step.
    if (after != _currentTarget) return;
    _currentTarget = _currentTarget == _endPoint1 ? _endPoint2 : _endPoint1;
    active_ = false;
    StartRoutine(ReactivateLater());
}

engine::Routine Elevator::ReactivateLater() {
    co_await engine::WaitSeconds{kStopSeconds};
    Reactivate();
}

void Elevator::Reactivate() {
    active_ = true;
}

void Elevator::OverloadReceived(Overloadable::OverloadableState state) {
    if (state != Overloadable::OverloadableState::Overloaded) return;
    active_ = true;
    SetSound(true);
}
