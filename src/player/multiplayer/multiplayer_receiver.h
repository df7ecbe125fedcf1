#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"

// Starts and stops two-player mode on designer-wired game events; their payloads are not read.
class MultiplayerReceiver : public engine::Component {
public:
    void SetEvents(Corvo::Common::GameEvents::GameEventData* startEvent,
                   Corvo::Common::GameEvents::GameEventData* stopEvent);  // authoring

private:
    void Start() override;
    void StartReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void StopReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    engine::Ref<Corvo::Common::GameEvents::GameEventData> _startMultiplayerEvent;  // authored
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _stopMultiplayerEvent;   // authored
};
