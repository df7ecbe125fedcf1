#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class TriggerObject;
namespace engine {
class GameObject;
}

// Something hiding that pops up at one of several spots and ducks away when a player comes close:
// it rises at a random spot, waits until someone is inside its volume, sinks, stays hidden a while
// and rises again at another random spot. It only runs the motion and announces the states;
// scoring or story hangs on the volume's own triggers.
class Whackamole_Trigger : public engine::Component {
public:
    enum class MoleState : int32_t { Waiting = 0, Sinking = 1, Hiding = 2, Rising = 3 };
    using StateEvent = Corvo::Common::Utility::SecureEvent<MoleState>;

    // ---- Commands ---------------------------------------------------------------------------------
    // Picks a spot uniformly (the same one may come again) and places the mover there, hidden.
    void MoveToRandomNewPosition();

    // ---- Queries ----------------------------------------------------------------------------------
    MoleState currentState() const { return _currentState; }
    int currentIndex() const { return _currentIndex; }
    bool isActive() const { return _isActive; }  // someone is in the volume
    StateEvent& changeWhackamoleStateEvent() {
        return _changeWhackamoleStateEvent;
    }  // not for the first rise

    // ---- Authoring --------------------------------------------------------------------------------
    // The spots are their objects' local positions, in the mover's parent space.
    void SetObjectMover(engine::GameObject* mover);
    void SetSpawnPositions(std::vector<engine::Ref<engine::GameObject>> spots) {
        _spawnPositions = std::move(spots);
    }
    void SetMovementOffset(const engine::Vector3& offset) {
        _movementOffset = offset;
    }  // spot + offset = hidden
    void SetWaitDuration(float seconds) { _waitDuration = seconds; }
    void SetHideDuration(float seconds) { _hideDuration = seconds; }
    void SetMotionDuration(float seconds) { _motionDuration = seconds; }  // must be positive
    void SetMotionCurve(engine::AnimationCurve curve) { _motionCurve = std::move(curve); }
    void SetTrigger(TriggerObject* trigger);

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnVolumeEntered(TriggerObject*) { _isActive = true; }
    void OnVolumeLeft(TriggerObject*) { _isActive = false; }
    bool CheckAuthoring();  // logs the first fault; false leaves the mole still
    void Enter(MoleState state, float waitSeconds);
    void PlaceAt(float hiddenFactor);  // 0 up at the spot, 1 hidden

    engine::Ref<engine::GameObject> _objectMover;
    std::vector<engine::Ref<engine::GameObject>> _spawnPositions;
    engine::Vector3 _movementOffset{0, -1, 0};
    float _waitDuration = 2;    // game seconds up before it may sink
    float _hideDuration = 2;    // game seconds hidden
    float _motionDuration = 1;  // game seconds of a rise or a sink
    engine::AnimationCurve _motionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<TriggerObject> _trigger;

    bool _valid = false;  // the authoring passed its check at start
    MoleState _currentState = MoleState::Rising;
    engine::Vector3 _currentPosition{0, 0, 0};  // the current spot's local position
    int _currentIndex = 0;
    float _waitTimer = 0;  // game seconds left in this state
    float _timer = 0;      // the motion's progress, 0..1
    bool _isActive = false;
    StateEvent _changeWhackamoleStateEvent;
};
