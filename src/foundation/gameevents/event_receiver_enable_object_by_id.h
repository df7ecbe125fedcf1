#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_receiver.h"

// Activates or deactivates its object when a send's text "ID" equals its id, as the flag
// "Active" says. Sends for other ids, and every send while its object is none, change nothing.
class EventReceiver_EnableObjectByID : public GameEventReceiver {
public:
    void SetID(std::string id) { _id = std::move(id); }
    void SetObject(engine::GameObject* object) { _object = object; }
    const std::string& id() const { return _id; }

    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

private:
    std::string _id;
    engine::Ref<engine::GameObject> _object;
};
