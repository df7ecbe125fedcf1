#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "story/missions/mission_data.h"

// Keeps the first missions running and tracked: from five game seconds after it is made, it starts
// its two missions whenever it finds them given but not started (after a quit or a load), and while
// the tutorial lasts it selects the first unfinished mission of the log when nothing is tracked. It
// never gives a mission.
class TutorialMissionEnforcer : public engine::Component {
public:
    static constexpr float kStartDelay = 5;  // game seconds before it first looks

    void SetTutorialMission(MissionData* mission) { _tutorialMission = mission; }
    void SetTooManyThrumsMission(MissionData* mission) { _tooManyThrumsMission = mission; }

private:
    void Update() override;

    engine::Ref<MissionData> _tutorialMission;
    engine::Ref<MissionData> _tooManyThrumsMission;
    float _testTimer = 0;  // game seconds since creation, counted up to kStartDelay
};
