/*
 * Runs a four-state cycle of rising, waiting, sinking and hiding that moves one object between a
 * spot and its hidden offset. Start checks the setup and subscribes to the volume, whose enter and
 * exit events set the flag that Waiting reads. Enter resets both timers for a state, and Update
 * advances them and picks the next state.
 */
#include "story/activities/whackamole_trigger.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/trigger_object.h"

void Whackamole_Trigger::SetObjectMover(engine::GameObject* mover) {
    _objectMover = mover;
}

void Whackamole_Trigger::SetTrigger(TriggerObject* trigger) {
    _trigger = trigger;
}

bool Whackamole_Trigger::CheckAuthoring() {
    // The chain stops at the first fault, so one message is logged at a time. Later code relies on
    // these checks: Update divides by the motion duration, and Start dereferences the trigger.
    const char* fault = nullptr;
    if (!_objectMover.Get())
        fault = "has no object to move. Give it the transform that rises and sinks";
    else if (_spawnPositions.empty())
        fault = "has no spawn positions. Give it at least one spot";
    else if (std::any_of(_spawnPositions.begin(), _spawnPositions.end(),
                         [](const auto& spot) { return !spot.Get(); }))
        fault = "has a spawn position that is missing. Remove it or give it an object";
    else if (!(_motionDuration > 0))
        fault = "has a motion duration that is not positive. Give it a duration in seconds above 0";
    else if (!_trigger.Get())
        fault = "has no trigger volume, so no player could ever make it sink. Give it one";
    if (fault)
        engine::Log::Error("Whackamole_Trigger on \"{}\" {}; it stays still.", gameObject().name(), fault);
    return !fault;
}

void Whackamole_Trigger::Start() {
    _valid = CheckAuthoring();
    if (!_valid) return;
    _trigger->triggerEvent().AddListener(this, &Whackamole_Trigger::OnVolumeEntered);
    _trigger->triggerExitEvent().AddListener(this, &Whackamole_Trigger::OnVolumeLeft);
    MoveToRandomNewPosition();
    Enter(MoleState::Rising, _motionDuration);
}

void Whackamole_Trigger::OnDestroy() {
    // Start subscribes only after a passed check, and the trigger may have been destroyed before
    // this object.
    if (TriggerObject* trigger = _trigger.Get(); trigger && _valid) {
        trigger->triggerEvent().RemoveListener(this, &Whackamole_Trigger::OnVolumeEntered);
        trigger->triggerExitEvent().RemoveListener(this, &Whackamole_Trigger::OnVolumeLeft);
    }
}

void Whackamole_Trigger::MoveToRandomNewPosition() {
    if (_spawnPositions.empty()) return;
    _currentIndex = engine::Random::Range(0, static_cast<int>(_spawnPositions.size()));
    // A spot destroyed since start keeps the mole where it was rather than at the origin.
    if (engine::GameObject* spot = _spawnPositions[_currentIndex].Get())
        _currentPosition = spot->transform().localPosition();
    PlaceAt(1);
}

void Whackamole_Trigger::Enter(MoleState state, float waitSeconds) {
    _currentState = state;
    _waitTimer = waitSeconds;
    _timer = 0;
}

// With the default offset of one unit down and a spot at height 3, factor 1 places the mover at 2,
// 0.25 at 2.75 and 0 at 3.
void Whackamole_Trigger::PlaceAt(float hiddenFactor) {
    if (engine::GameObject* mover = _objectMover.Get())
        mover->transform().SetLocalPosition(_currentPosition + hiddenFactor * _movementOffset);
}

void Whackamole_Trigger::Update() {
    if (!_valid) return;
    const float delta = engine::Time::deltaTime();
    _waitTimer = std::max(0.f, _waitTimer - delta);
    // Each call moves the progress on, so a state may call it once per frame. With a duration of 2
    // and a delta of 0.5, progress grows by 0.25. The clamp keeps a curve that overshoots from
    // pushing the mover past either end.
    const auto advanceMotion = [&] {
        _timer = std::min(1.f, _timer + delta / _motionDuration);
        return std::clamp(_motionCurve.Evaluate(_timer), 0.f, 1.f);
    };
    switch (_currentState) {
        case MoleState::Waiting:
            // Both conditions must hold: someone already inside waits for the timer, and someone
            // arriving after it ran out makes the mole sink at once. The state changes before the
            // event, so listeners read the new one.
            if (_waitTimer <= 0 && _isActive) {
                Enter(MoleState::Sinking, _motionDuration);
                _changeWhackamoleStateEvent.Invoke(MoleState::Sinking);
            }
            break;
        case MoleState::Sinking:
            PlaceAt(advanceMotion());
            if (_waitTimer <= 0) Enter(MoleState::Hiding, _hideDuration);
            break;
        case MoleState::Hiding:
            if (_waitTimer <= 0) {
                // The move happens while the mover is still hidden, so the jump between spots
                // precedes the rise.
                MoveToRandomNewPosition();
                Enter(MoleState::Rising, _motionDuration);
                _changeWhackamoleStateEvent.Invoke(MoleState::Rising);
            }
            break;
        case MoleState::Rising:
            PlaceAt(1 - advanceMotion());
            // The wait varies by a tenth either way; the default 2 seconds becomes 1.8 to 2.2.
            if (_waitTimer <= 0) Enter(MoleState::Waiting, _waitDuration * engine::Random::Range(0.9f, 1.1f));
            break;
    }
}
