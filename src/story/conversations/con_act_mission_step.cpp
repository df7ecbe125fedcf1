/*
 * Leaves through the exit whose number equals the position of the mission's current step.
 * ExitIndex gets that step from the spawned instance in the mission log, while the connection
 * count and labels come from the mission asset, so reordering the asset's steps also moves the
 * exits.
 */
#include "story/conversations/con_act_mission_step.h"

#include "engine/core/log.h"
#include "story/missions/mission_instance.h"
#include "story/missions/mission_step_data.h"
#include "story/missions/missions.h"

int32_t ConAct_MissionStep::ExitIndex() const {
    const MissionData* mission = _mission.Get();
    const Missions::MissionLogEntry* entry = mission ? Missions::GetMissionLogEntry(mission) : nullptr;
    const MissionInstance* instance = entry ? entry->missionInstance.Get() : nullptr;
    if (!instance) return -1;
    const MissionStepData* step = instance->currentStep();
    // Steps are matched by identity: if the current step is the third in the list, the exit is 2.
    // The test on step keeps an empty list entry from matching an instance without a current step.
    for (size_t i = 0; i < mission->missionSteps.size(); ++i)
        if (step && mission->missionSteps[i].Get() == step) return static_cast<int32_t>(i);
    return -1;
}

ConversationAction* ConAct_MissionStep::GetNextAction() {
    return ConnectionTarget(ExitIndex());
}

int32_t ConAct_MissionStep::GetConnectionCount() const {
    const MissionData* mission = _mission.Get();
    return mission ? static_cast<int32_t>(mission->missionSteps.size()) : 0;
}

void ConAct_MissionStep::ValidateConnections() {
    ConversationAction::ValidateConnections();
    const MissionData* mission = _mission.Get();
    if (!mission) return;
    if (mission->missionSteps.empty()) {
        engine::Log::Error("{}: \t ConAct Missing Mission Steps", mission->name());
        return;
    }
    for (size_t i = 0; i < mission->missionSteps.size(); ++i) {
        const MissionStepData* step = mission->missionSteps[i].Get();
        if (step) {
            SetConnectionLabel(i, step->name());
            // Only a filled entry gets a label; an empty one falls through to the error but keeps
            // its exit, so later steps keep their numbers.
            continue;
        }
        // The node behind the exit is named in the error to help find the gap in the graph.
        const ConversationAction* target = ConnectionTarget(static_cast<int64_t>(i));
        engine::Log::Error("{}: \t ConAct Missing Mission Step: \t {}", mission->name(),
                           target ? target->gameObject().name() : std::string("None"));
    }
}
