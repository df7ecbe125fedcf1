#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"
#include "story/missions/mission_step_instance.h"

// The root of a running mission's spawned template. The log spawns and destroys it; its current
// step's template lives under it and goes with it.
class MissionInstance : public engine::Component {
public:
    void Initialize(MissionData* mission);  // stores the mission
    // Replaces the current step: the old step's template is destroyed, the new one spawned under
    // this object, and its triggersOnBeginStep run. Setting the current step again respawns it.
    void SetCurrentStep(MissionStepData* step);

    MissionData* missionData() const { return _missionData.Get(); }
    MissionStepData* currentStep() const { return _currentStep.Get(); }
    MissionStepInstance* currentStepInstance() const { return _currentStepInstance.Get(); }

private:
    engine::Ref<MissionData> _missionData;
    engine::Ref<MissionStepData> _currentStep;
    engine::Ref<MissionStepInstance> _currentStepInstance;  // the spawned template of the step, or none
};
