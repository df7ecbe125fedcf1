#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"

// The root of a running step's spawned template, under its mission's instance.
class MissionStepInstance : public engine::Component {
public:
    // Stores the step and its mission and runs the step's triggersOnBeginStep.
    void Initialize(MissionStepData* step, MissionData* mission);

    MissionStepData* missionStepData() const { return _missionStepData.Get(); }
    MissionData* parentMissionData() const { return _parentMissionData.Get(); }

private:
    engine::Ref<MissionStepData> _missionStepData;
    engine::Ref<MissionData> _parentMissionData;
};
