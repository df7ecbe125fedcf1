#pragma once

#include <string>

#include "story/conversations/conversation_action.h"

// Starts a sound and moves on at once; the sound plays to its end.
class ConAct_Sound : public ConversationAction {
public:
    void StartAction() override;

    const std::string& audioEvent() const { return _audioEvent; }
    void SetAudioEvent(std::string path) { _audioEvent = std::move(path); }

private:
    std::string _audioEvent;  // audio event path; empty: nothing plays
};
