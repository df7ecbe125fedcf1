#pragma once

#include "foundation/gameevents/game_event_receiver.h"

// Opens the full-screen prompt for the lead player with the payload's texts "Title" and "Text".
class FullScreenPromptReceiver : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};
