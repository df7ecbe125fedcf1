#pragma once

#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_receiver.h"

// The end of the story: its game event swaps the game scene (and "SampleScene") for the credits
// scene "Credits", behind the loading screen. The payload is not read.
class CreditsReceiver : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};
