/*
 * The id is matched as text, so a sender can switch the object without holding a reference to it.
 */
#include "foundation/gameevents/event_receiver_enable_object_by_id.h"

void EventReceiver_EnableObjectByID::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    if (payload.GetString("ID") != _id) return;
    if (engine::GameObject* object = _object.Get()) object->SetActive(payload.GetBool("Active"));
}
