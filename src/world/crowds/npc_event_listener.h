#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "world/crowds/npc_event_data.h"

namespace npc {

// Hears one pedestrian channel while it is enabled and answers it with its authored response.
class NPCEventListener : public engine::Component {
public:
    void OnEventRaised() { _response.Invoke(); }

    // ---- Authoring --------------------------------------------------------------------------------
    // The channel: set while enabled, it moves the registration over at once.
    void SetEvent(NPCEventData* event);
    NPCEventData* Event() const { return _event.Get(); }
    Corvo::Common::Utility::SecureEvent<>& Response() { return _response; }

private:
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<NPCEventData> _event;
    Corvo::Common::Utility::SecureEvent<> _response;
};

}  // namespace npc
