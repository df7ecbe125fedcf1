/*
 * Moves a door part each frame between a closed pose read from its local transform and that pose
 * plus the authored offsets. Commands and derived receivers only change `_open`; Update walks
 * `_timer` toward it and rebuilds the part's local pose from the stored closed one, so no error
 * adds up from frame to frame.
 */
#include "foundation/gameevents/door_receiver.h"

#include "engine/core/log.h"
#include "engine/runtime/time.h"

void DoorReceiver::SetDoorMover(engine::Transform* mover) {
    _doorMover = mover ? &mover->gameObject() : nullptr;
    if (hasAwoken()) TakeClosedPose();
}

void DoorReceiver::SetOpenAtStart(bool open) {
    if (hasAwoken()) {
        engine::Log::Error(
            "Door receiver on \"{}\": SetOpenAtStart after the door woke is refused (the door took its "
            "starting state then); it stays {}. Call Open or Close instead.",
            gameObject().name(), _open ? "open" : "closed");
        return;
    }
    _openAtStart = open;
}

void DoorReceiver::TakeClosedPose() {
    if (const engine::GameObject* mover = _doorMover.Get()) {
        _startingPosition = mover->transform().localPosition();
        _startingRotation = mover->transform().localRotation();
    }
}

void DoorReceiver::Awake() {
    GameEventReceiver::Awake();
    TakeClosedPose();
    // Only the target is set and `_timer` stays 0, so with a positive length the door swings open
    // after waking instead of appearing open.
    if (_openAtStart) _open = true;
}

void DoorReceiver::Update() {
    engine::GameObject* mover = _doorMover.Get();
    if (!mover) {
        _noMover.Error("Door receiver on \"{}\" has no moving part; it does not move.", gameObject().name());
        return;
    }
    const float target = _open ? 1.0f : 0.0f;
    if (_openCloseLength > 0) {
        // The step is the fraction of a full travel: at length 2 a 0.5 s frame adds 0.25, taking
        // an opening door from 0.5 to 0.75.
        _timer = engine::math::MoveTowards(_timer, target, engine::Time::deltaTime() / _openCloseLength);
    } else {
        _badLength.Error(
            "Door receiver on \"{}\": the open-close length must be positive (it is {}); the door "
            "jumps to its state instead.",
            gameObject().name(), _openCloseLength);
        _timer = target;
    }
    float weight = _openCloseCurve.Evaluate(_timer);
    if (_clampWeight) weight = engine::math::Clamp01(weight);
    const engine::Quaternion openRotation = _startingRotation * engine::math::Euler(_rotationOffset);
    mover->transform().SetLocalPosition(_startingPosition + _movementOffset * weight);
    mover->transform().SetLocalRotation(
        engine::math::SlerpUnclamped(_startingRotation, openRotation, weight));
}
