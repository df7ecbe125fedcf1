/*
 * Passes each send to the base first, then sets the named object's active state from the payload,
 * if one resolves.
 */
#include "foundation/gameevents/event_receiver_enable_object.h"

#include "engine/scene/game_object.h"

void EventReceiver_EnableObject::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (engine::GameObject* object = payload.GetObject<engine::GameObject>("GameObject"))
        object->SetActive(payload.GetBool("Active"));
}
