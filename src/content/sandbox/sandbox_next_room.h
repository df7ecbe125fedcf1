#pragma once

#include "foundation/gameevents/game_event_receiver.h"

namespace veyran::content {

// Asks the scene queue for the scene a send names as "SceneName" (loaded additively, nothing
// unloaded). A send without a name is reported and asks for nothing.
class SandboxNextRoom : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};

}  // namespace veyran::content
