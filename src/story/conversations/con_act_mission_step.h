#pragma once

#include "engine/core/object.h"
#include "story/conversations/conversation_action.h"
#include "story/missions/mission_data.h"

// Branches on the step a running mission is at: one exit per step of the mission, in its order.
// A mission with no log entry or not running (no spawned instance) ends the conversation here, as
// does a current step the list does not hold.
class ConAct_MissionStep : public ConversationAction {
public:
    ConversationAction* GetNextAction() override;
    int32_t GetConnectionCount() const override;
    // One exit per step, labelled with the step asset's name; a mission without steps, or an empty
    // step entry, is reported.
    void ValidateConnections() override;
    engine::Color GetNodeColor() const override { return {0xF8 / 255.0f, 0x5B / 255.0f, 0x4E / 255.0f, 1}; }
    engine::Color GetTitleColor() const override { return {1, 1, 1, 1}; }

    int32_t ExitIndex() const;  // -1: no exit
    void SetMission(MissionData* mission) { _mission = mission; }

private:
    engine::Ref<MissionData> _mission;
};
