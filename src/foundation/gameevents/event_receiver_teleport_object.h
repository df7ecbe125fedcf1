#pragma once

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_info.h"

// Serves the two shared teleport-object events: "TeleportedObject" goes to the `PositionData`
// "Position" (facing its yaw) or to the world pose of the scene object "PositionObject". Every
// instance makes the move, so a scene holds one.
class EventReceiver_TeleportObject : public engine::Component {
public:
    void Start() override;  // subscribes to both events

    void TeleportToPosition(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void TeleportToObject(const Corvo::Common::GameEvents::GameEventInfo& payload);
};
