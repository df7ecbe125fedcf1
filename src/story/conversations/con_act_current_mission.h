#pragma once

#include <vector>

#include "engine/core/object.h"
#include "story/conversations/conversation_action.h"
#include "story/missions/mission_data.h"

// Branches on which mission runs: exit 0 outside any mission, exit i + 2 while the i-th listed
// mission runs, exit 1 while another one does.
class ConAct_CurrentMission : public ConversationAction {
public:
    ConversationAction* GetNextAction() override;
    int32_t GetConnectionCount() const override { return static_cast<int32_t>(_missions.size()) + 2; }
    void ValidateConnections() override;
    engine::Color GetNodeColor() const override;

    int32_t ExitIndex() const;
    void SetMissions(std::vector<engine::Ref<MissionData>> missions) { _missions = std::move(missions); }

private:
    std::vector<engine::Ref<MissionData>> _missions;
};
