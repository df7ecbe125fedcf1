/*
 * Maps a mission's log entry to one of five exits. ExitIndex finds the entry first, then lets a
 * running mission override what the entry says.
 */
#include "story/conversations/con_act_mission_state.h"

#include "story/missions/missions.h"

int32_t ConAct_MissionState::ExitIndex() const {
    const Missions::MissionLogEntry* entry = nullptr;
    for (const Missions::MissionLogEntry& e : Missions::missionLog())
        if (e.missionData && e.missionData.Get() == _mission.Get()) {
            entry = &e;
            break;
        }
    // Checked before the entry's own state: a mission already Complete still gives InAnother (4)
    // while a different one runs, and Completed (3) only outside missions.
    if (Missions::InMission())
        return entry && entry->missionState == Missions::MissionState::InProgress ? InProgress : InAnother;
    if (!entry) return NotGiven;
    switch (entry->missionState) {
        case Missions::MissionState::NotStarted:
            return NotStarted;
        case Missions::MissionState::InProgress:
            return InProgress;
        case Missions::MissionState::Complete:
            return Completed;
    }
    return NotGiven;
}

ConversationAction* ConAct_MissionState::GetNextAction() {
    return ConnectionTarget(ExitIndex());
}

void ConAct_MissionState::ValidateConnections() {
    ConversationAction::ValidateConnections();
    // The order must follow the Exit values, since the array index is the exit number.
    const char* labels[] = {"Not Given", "Not Started", "In Progress", "Completed", "In Another"};
    for (size_t i = 0; i < 5; ++i) SetConnectionLabel(i, labels[i]);
}

engine::Color ConAct_MissionState::GetNodeColor() const {
    return {0xF8 / 255.0f, 0x5B / 255.0f, 0x4E / 255.0f, 1};
}
