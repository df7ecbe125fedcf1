#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"

// The root of a running step's spawned template, under its mission's instance. Every frame it watches
// the custom value of the step's first goal and tells the log (UpdateStep) when it has changed; the
// first frame after Initialize always tells once when that goal names a custom value.
class MissionStepInstance : public engine::Component {
public:
    // Stores the step and its mission, forgets the goal value seen and runs triggersOnBeginStep.
    void Initialize(MissionStepData* step, MissionData* mission);

    MissionStepData* missionStepData() const { return _missionStepData.Get(); }
    MissionData* parentMissionData() const { return _parentMissionData.Get(); }

private:
    void Update() override;  // the goal watch

    engine::Ref<MissionStepData> _missionStepData;
    engine::Ref<MissionData> _parentMissionData;
    // The first goal's custom value seen last frame; 0 without a first goal that names one; -1 after
    // Initialize, so the first look always differs from it.
    int32_t _previousGoalValue = -1;
};
