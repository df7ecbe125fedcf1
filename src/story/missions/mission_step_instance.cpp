#include "story/missions/mission_step_instance.h"

#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"

void MissionStepInstance::Initialize(MissionStepData* step, MissionData* mission) {
    _missionStepData = step;
    _parentMissionData = mission;
    _previousGoalValue = -1;
    if (step) Corvo::Common::GameEvents::GameEventManager::Execute(step->triggersOnBeginStep);
}

void MissionStepInstance::Update() {
    MissionStepData* step = _missionStepData.Get();
    int32_t value = 0;
    if (step && !step->goals.empty() && !step->goals.front().customValueID.empty()) {
        value = CustomValues::GetCustomValue(step->goals.front().customValueID);
        if (value != _previousGoalValue) Missions::UpdateStep(step);
    }
    _previousGoalValue = value;
}
