#pragma once

#include "foundation/gameevents/game_event_receiver.h"

// Makes an instance of the template a send carries as "Prefab": at the world pose of the scene
// object "PositionObject" when there is one, else at the `PositionData` "Position" (its position,
// facing its yaw), else nowhere. A send with a place but no template logs an error.
class EventReceiver_Instantiate : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};
