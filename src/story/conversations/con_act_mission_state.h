#pragma once

#include "engine/core/object.h"
#include "story/conversations/conversation_action.h"
#include "story/missions/mission_data.h"

// Branches on a mission's state in the log. In a mission: "In Progress" when it is this one, else
// "In Another", whatever its own state; otherwise "Not Given", "Not Started", "In Progress" (a running
// Passive mission) or "Completed".
class ConAct_MissionState : public ConversationAction {
public:
    enum Exit : int32_t { NotGiven = 0, NotStarted = 1, InProgress = 2, Completed = 3, InAnother = 4 };

    ConversationAction* GetNextAction() override;
    int32_t GetConnectionCount() const override { return 5; }
    void ValidateConnections() override;
    engine::Color GetNodeColor() const override;
    engine::Color GetTitleColor() const override { return {1, 1, 1, 1}; }

    int32_t ExitIndex() const;  // the exit GetNextAction takes
    void SetMission(MissionData* mission) { _mission = mission; }

private:
    engine::Ref<MissionData> _mission;
};
