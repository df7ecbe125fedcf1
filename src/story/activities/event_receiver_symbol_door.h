#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_receiver.h"

// A door or passage that opens on a symbol event: its event sent with its own "EventID" switches its
// collider on (the trigger or step that lets the player through) and shows its waypoint. A door
// without a collider is refused with one error when it is made.
class EventReceiver_SymbolDoor : public GameEventReceiver {
public:
    void Awake() override;
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCollider(engine::Collider* collider) { _collider = collider; }
    void SetID(std::string id) { _id = std::move(id); }
    void SetWaypoint(engine::GameObject* waypoint) { _waypoint = waypoint; }

private:
    engine::Ref<engine::Collider> _collider;
    std::string _id;
    engine::Ref<engine::GameObject> _waypoint;
};
