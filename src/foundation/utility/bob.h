#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Moves a scene object up and down on a sine wave about its local position. The phase grows each
// frame by the fixed step length times the speed times the time scale, so the bob is per frame
// (faster at higher frame rates) and stands still while game time is stopped.
class Bob : public engine::Component {
public:
    void StartBob();  // restarts from the object's current local position, phase 0
    void StopBob();   // leaves the object where it is

    void SetSpeed(float phasePerStep) { _speed = phasePerStep; }
    void SetDistance(float units) { _distance = units; }
    void SetObj(engine::GameObject* object) { _obj = object; }

private:
    void Start() override { StartBob(); }
    engine::Routine BobRoutine();

    float _speed = 1;     // phase rate
    float _distance = 1;  // units, the height of the wave
    engine::Ref<engine::GameObject> _obj;
    engine::RoutineHandle _bobRoutine;
    engine::Vector3 _initialPos{0, 0, 0};
};
