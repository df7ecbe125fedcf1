/*
 * Resolves a pose first and a template second, then creates the instance. A send without a place
 * ends quietly before the template is looked at; only a placed send lacking its template is
 * logged.
 */
#include "foundation/gameevents/event_receiver_instantiate.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/position_data.h"

void EventReceiver_Instantiate::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    engine::Vector3 position;
    engine::Quaternion rotation;
    // The scene object wins when both places are given; the position data is read only when no
    // object resolves.
    if (const engine::GameObject* place = payload.GetObject<engine::GameObject>("PositionObject")) {
        position = place->transform().position();
        rotation = place->transform().rotation();
    } else if (const PositionData* data = payload.GetObject<PositionData>("Position")) {
        position = data->position;
        rotation = data->rotation();
    } else {
        return;
    }
    const engine::Prefab* prefab = payload.GetObject<engine::Prefab>("Prefab");
    if (!prefab) {
        engine::Log::Error(
            "EventReceiver_Instantiate on \"{}\": the send names a place but no template under \"Prefab\"; "
            "nothing is made.",
            gameObject().name());
        return;
    }
    engine::Instantiate(*prefab, position, rotation);
}
