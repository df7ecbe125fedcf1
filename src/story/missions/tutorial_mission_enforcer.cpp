/*
 * Polls the mission log each frame once a start delay has passed, first starting the waiting
 * missions and then choosing one to track.
 */
#include "story/missions/tutorial_mission_enforcer.h"

#include "engine/runtime/time.h"
#include "foundation/gameevents/custom_values.h"
#include "story/missions/missions.h"

namespace {

void StartWhenWaiting(MissionData* mission) {
    // A mission without a log entry is left alone, as is one already started or complete.
    if (const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(mission);
        entry && entry->missionState == Missions::MissionState::NotStarted)
        Missions::StartMission(mission);
}

}  // namespace

void TutorialMissionEnforcer::Update() {
    // The frame that reaches the delay still returns, so the first look comes one frame later.
    if (_testTimer < kStartDelay) {
        _testTimer += engine::Time::deltaTime();
        return;
    }
    StartWhenWaiting(_tutorialMission.Get());
    StartWhenWaiting(_tooManyThrumsMission.Get());
    if (CustomValues::GetCustomValue("AssistingElder.Complete") == 1 || Missions::selectedMission()) return;
    for (const Missions::MissionLogEntry& entry : Missions::missionLog()) {
        if (entry.missionState == Missions::MissionState::Complete) continue;
        // The selection may change the log; the walk ends here either way.
        Missions::SetSelectedMission(entry.missionData.Get());
        return;
    }
}
