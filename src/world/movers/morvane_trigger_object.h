#pragma once

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

// An obstacle spot of the villain chase: told to trigger, it makes its obstacle under its spawn
// object and raises that object out of the ground by an offset over a set time; reset, it lowers it
// again at once and the obstacle goes, ready to rise the next time.
class MorvaneTriggerObject : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void Trigger();          // nothing while triggered; otherwise makes the obstacle and raises it
    void ResetTrigger();     // lowered at once, the obstacle destroyed, ready to trigger again
    void StopMoveRoutine();  // the raise stops where it is

    // ---- Queries ----------------------------------------------------------------------------------
    bool triggered() const { return _triggered; }
    bool raising() const;
    engine::GameObject* obstacleCopy() const { return _obstacleCopy.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetObstacle(engine::Prefab* obstacle);
    void SetSpawnLocation(engine::GameObject* spawnLoc);  // made under it, and raised with it
    void SetRaise(const engine::Vector3& offset, float seconds, engine::AnimationCurve curve);

private:
    engine::Routine RaiseRoutine();
    void PlaceAt(float fraction);  // `fraction` of the offset above the start, through the curve

    engine::Ref<engine::Prefab> _obstacle;      // the template
    engine::Ref<engine::GameObject> _spawnLoc;  // raised; the obstacle is made under it
    engine::Vector3 _offset{0, 1, 0};           // metres, world: how far it rises
    float _timeToRaise = 1;                     // seconds; not positive: it rises at once
    engine::AnimationCurve _animCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // 0..1 of the rise
    engine::Ref<engine::GameObject> _obstacleCopy;  // the obstacle made by the last trigger
    engine::Vector3 _startPos{0, 0, 0};             // world position of the spawn object when triggered
    bool _startKnown = false;                       // _startPos was taken: a reset has a place to go back to
    bool _triggered = false;
    engine::RoutineHandle _moveRoutine;
};
