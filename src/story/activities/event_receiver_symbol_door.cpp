/*
 * Opens one door when the payload's "EventID" equals its own id, so several doors can share an
 * event and each answer only to its id.
 */
#include "story/activities/event_receiver_symbol_door.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "foundation/gameevents/game_event_info.h"

void EventReceiver_SymbolDoor::Awake() {
    GameEventReceiver::Awake();
    if (!_collider.Get())
        engine::Log::Error(
            "EventReceiver_SymbolDoor on \"{}\": it has no collider to enable; \"{}\" opens nothing.",
            gameObject().name(), _id);
}

void EventReceiver_SymbolDoor::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (payload.GetString("EventID") != _id) return;
    // The two references are checked separately: a door without a collider still shows its
    // waypoint.
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
    if (engine::GameObject* waypoint = _waypoint.Get()) waypoint->SetActive(true);
}
