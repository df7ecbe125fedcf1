#pragma once

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/trigger_object.h"

namespace engine {
class Transform;
}  // namespace engine

// Carries an object (its root) along a path at a speed, from an authored start distance. A looping
// mover goes round for ever; any other one raises completeEvent once, in the first frame its
// distance reaches the path's length, and leaves the root where it was last placed, a little short
// of the exact end.
//
// When an actor walks into the move-faster volume the mover runs at extraSpeedMultiplier metres per
// second from then on (an absolute speed, not a factor on the authored one), through restarts too.
//
// The move runs as a routine on this component's object: switching the object off stops it, and
// the mover stays where it was until Activate.
class MoveAlongPath : public engine::Component {
public:
    static constexpr float kDefaultExtraSpeed = 15;  // m/s after the move-faster volume fired

    // ---- Queries ----------------------------------------------------------------------------------
    float currentSpeed() const { return _speed; }  // the authored (or adjusted) speed, m/s
    float currentDistance() const {
        return _distance;
    }                                            // path units travelled; grows past the length when looping
    bool complete() const { return _complete; }  // reached the end without looping
    bool moving() const;                         // the move routine runs
    bool changeSpeed() const { return _changeSpeed; }  // the move-faster volume has fired
    engine::PathComponent* path() const { return _path.Get(); }
    // The path distance of the path point nearest to a world position (0 without a path).
    float GetClosestDistanceAlongPath(const engine::Vector3& position) const;

    // ---- Events -----------------------------------------------------------------------------------
    Corvo::Common::Utility::SecureEvent<>& restartEvent() { return _restartEvent; }
    Corvo::Common::Utility::SecureEvent<>& completeEvent() { return _completeEvent; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Subscribes to the move-faster volume, places the root at the current distance, and starts
    // moving when it moves on awake. Runs when the component is created too. Without a path or a
    // root it logs one error and does nothing.
    void Init();
    void Activate();                // starts moving; nothing while already moving
    void AdjustSpeed(float speed);  // m/s, from the next frame on
    // While moving only: stops, jumps to the distance, runs Init again and raises restartEvent. A
    // mover that is idle (never started, completed, or switched off) ignores it.
    void Restart(float distance);
    void MoveFaster(TriggerObject* volume);  // the volume fired: the fast speed for good

    // ---- Authoring (before the component wakes) ---------------------------------------------------
    void SetPath(engine::PathComponent* path) { _path = path; }
    void SetRoot(engine::Transform* root);
    void SetSpeed(float speed) { _speed = speed; }  // m/s
    void SetLoop(bool loop) { _loop = loop; }
    void SetMoveOnAwake(bool moveOnAwake) { _moveOnAwake = moveOnAwake; }
    void SetRotOffset(const engine::Quaternion& offset) { _rotOffset = offset; }
    void SetMoveFasterTrigger(TriggerObject* volume);
    void SetStartDistance(float distance) { _distance = distance; }               // path units
    void SetExtraSpeedMultiplier(float speed) { _extraSpeedMultiplier = speed; }  // m/s

private:
    void Awake() override;
    engine::Routine Move();
    // Whether the path and the root are there and the path has a length; logs once when not.
    bool CanMove();
    void PlaceRoot(bool withRotation);

    engine::Ref<engine::PathComponent> _path;
    engine::Ref<engine::GameObject> _root;  // the object carried
    float _speed = 0;                       // m/s
    bool _loop = false;
    bool _moveOnAwake = false;
    engine::Quaternion _rotOffset{1, 0, 0, 0};      // after the path's own rotation
    engine::Ref<TriggerObject> _moveFasterTrigger;  // may be none
    float _distance = 0;                            // path units; its authored value is the start
    bool _complete = false;
    float _extraSpeedMultiplier = kDefaultExtraSpeed;  // m/s, not a factor
    bool _changeSpeed = false;
    engine::RoutineHandle _moveRoutine;
    engine::LogOnce _cannotMove;
    Corvo::Common::Utility::SecureEvent<> _restartEvent;
    Corvo::Common::Utility::SecureEvent<> _completeEvent;
};
