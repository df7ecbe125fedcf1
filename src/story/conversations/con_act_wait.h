#pragma once

#include "engine/core/object.h"
#include "story/conversations/conversation_action.h"

class ConversationCameraShot;

// Holds the conversation for a while (game seconds); the camera may show a shot meanwhile.
class ConAct_Wait : public ConversationAction {
public:
    engine::Routine ActionRoutine() override;

    float waitTime() const { return _waitTime; }
    void SetWaitTime(float seconds) { _waitTime = seconds; }

private:
    float _waitTime = 0;  // game seconds; 0 or less ends at once
};
