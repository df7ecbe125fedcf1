/*
 * Moves objects on request of two events held by the global references. Start subscribes one
 * handler to each; both read the object to move from the payload and set its position and rotation
 * in one call, differing only in where the destination comes from.
 */
#include "foundation/gameevents/event_receiver_teleport_object.h"

#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

void EventReceiver_TeleportObject::Start() {
    const GlobalReferences* globals = GlobalReferences::instance();
    // Without the asset neither event is subscribed, so no teleport send reaches this component.
    if (!globals) return;  // the lookup has reported the missing asset
    GameEventManager::AddListener(globals->teleportObjectToPositionEvent.Get(), this,
                                  &EventReceiver_TeleportObject::TeleportToPosition);
    GameEventManager::AddListener(globals->teleportObjectToObjectEvent.Get(), this,
                                  &EventReceiver_TeleportObject::TeleportToObject);
}

void EventReceiver_TeleportObject::TeleportToPosition(const GameEventInfo& payload) {
    engine::GameObject* moved = payload.GetObject<engine::GameObject>("TeleportedObject");
    const PositionData* position = payload.GetObject<PositionData>("Position");
    // Both must resolve, else the send is dropped without a log line.
    if (moved && position)
        moved->transform().SetPositionAndRotation(position->position, position->rotation());
}

void EventReceiver_TeleportObject::TeleportToObject(const GameEventInfo& payload) {
    engine::GameObject* moved = payload.GetObject<engine::GameObject>("TeleportedObject");
    const engine::GameObject* place = payload.GetObject<engine::GameObject>("PositionObject");
    // The pose is copied once, at the send; the object does not follow the place afterwards.
    if (moved && place)
        moved->transform().SetPositionAndRotation(place->transform().position(),
                                                  place->transform().rotation());
}
