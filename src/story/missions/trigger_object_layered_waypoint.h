#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/trigger_object.h"

// One layer of a layered waypoint group: the area in which the group shows this layer's waypoint
// object instead of its default one. It only records whether the lead player is inside; the group
// switches the objects.
class TriggerObject_LayeredWaypoint : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the lead player is now inside
    void ResetAction(Actor* actor) override;    // the lead player has left

    bool playerInside() const { return _playerInside; }
    engine::GameObject* waypointObject() const { return _waypointObject.Get(); }  // may be none

    // ---- Authoring --------------------------------------------------------------------------------
    void SetWaypointObject(engine::GameObject* object) { _waypointObject = object; }

private:
    engine::Ref<engine::GameObject> _waypointObject;  // shown while the lead player is inside
    bool _playerInside = false;
};
