/*
 * Picks an exit by comparing the running mission with a list of missions. ExitIndex makes the
 * choice from the mission log, and ValidateConnections labels the exits in the same numbering, so
 * the two must change together.
 */
#include "story/conversations/con_act_current_mission.h"

#include "story/missions/missions.h"

int32_t ConAct_CurrentMission::ExitIndex() const {
    if (!Missions::InMission()) return 0;
    for (const Missions::MissionLogEntry& entry : Missions::missionLog()) {
        const MissionData* mission = entry.missionData.Get();
        // Passive missions are passed over, so one that is in progress never decides the exit.
        if (!mission || entry.missionState != Missions::MissionState::InProgress ||
            mission->missionType == MissionType::Passive)
            continue;
        // The first two exits are fixed, hence the offset: a match at i = 2 leaves through exit 4.
        // An empty list entry never matches, but still takes up an exit.
        for (size_t i = 0; i < _missions.size(); ++i)
            if (_missions[i].Get() == mission) return static_cast<int32_t>(i) + 2;
        return 1;
    }
    return 1;
}

ConversationAction* ConAct_CurrentMission::GetNextAction() {
    return ConnectionTarget(ExitIndex());
}

void ConAct_CurrentMission::ValidateConnections() {
    ConversationAction::ValidateConnections();
    SetConnectionLabel(0, "[Not in a mission]");
    SetConnectionLabel(1, "[In other mission]");
    for (size_t i = 0; i < _missions.size(); ++i) {
        const MissionData* mission = _missions[i].Get();
        SetConnectionLabel(i + 2, mission ? mission->name() : "[null]");
    }
}

engine::Color ConAct_CurrentMission::GetNodeColor() const {
    return {0xF8 / 255.0f, 0x5B / 255.0f, 0x4E / 255.0f, 1};
}
