#include "story/missions/missions.h"

#include <algorithm>
#include <utility>

engine::ManagerState<Missions::State> Missions::state;

bool Missions::InMission() {
    return std::any_of(state->_missionLog.begin(), state->_missionLog.end(),
                       [](const MissionLogEntry& entry) {
                           const MissionData* mission = entry.missionData.Get();
                           return mission && entry.missionState == MissionState::InProgress &&
                                  mission->missionType != MissionType::Passive;
                       });
}

void Missions::SetSelectedMission(MissionData* mission) {
    state->_selectedMission = mission;
    state->_missionSetSelectedEvent.Invoke(mission);
}

void Missions::ReplaceAllMissions(std::vector<MissionLogEntry> entries) {
    state->_missionLog = std::move(entries);
    state->_missionsReplacedEvent.Invoke();
}

void Missions::ClearMissions() {
    state->_missionLog.clear();
    state->_selectedMission = nullptr;
}
