#include "story/missions/missions.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/startup.h"

namespace {
const engine::StaticReset kReset(&Missions::ResetState);
}

bool Missions::InMission() {
    return std::any_of(_missionLog.begin(), _missionLog.end(), [](const MissionLogEntry& entry) {
        const MissionData* mission = entry.missionData.Get();
        return mission && entry.missionState == MissionState::InProgress &&
               mission->missionType != MissionType::Passive;
    });
}

void Missions::SetSelectedMission(MissionData* mission) {
    _selectedMission = mission;
    _missionSetSelectedEvent.Invoke(mission);
}

void Missions::ReplaceAllMissions(std::vector<MissionLogEntry> entries) {
    _missionLog = std::move(entries);
    _missionsReplacedEvent.Invoke();
}

void Missions::ClearMissions() {
    _missionLog.clear();
    _selectedMission = nullptr;
}

void Missions::ResetState() {
    _missionLog.clear();
    _selectedMission = nullptr;
    _missionSetSelectedEvent.RemoveAllListeners();
    _missionsReplacedEvent.RemoveAllListeners();
}
