/*
 * Start collects the layers once, and Update polls them every frame, writing a waypoint's active
 * state only when it differs from what its layer reports.
 */
#include "story/missions/layered_waypoint_group.h"

#include "story/missions/trigger_object_layered_waypoint.h"

void LayeredWaypointGroup::Start() {
    std::vector<TriggerObject_LayeredWaypoint*> found;
    gameObject().GetComponentsInChildren(found);
    _layeredWaypoints.assign(found.begin(), found.end());
}

void LayeredWaypointGroup::Update() {
    bool anyInside = false;
    for (const engine::Ref<TriggerObject_LayeredWaypoint>& entry : _layeredWaypoints) {
        TriggerObject_LayeredWaypoint* layer = entry.Get();
        // A reference that yields nothing is skipped: it doesn't count as inside.
        if (!layer) continue;
        const bool inside = layer->playerInside();
        anyInside = anyInside || inside;
        engine::GameObject* object = layer->waypointObject();
        if (object && object->activeSelf() != inside) object->SetActive(inside);
    }
    engine::GameObject* fallback = _defaultWaypoint.Get();
    // Equal flags mean the state must flip.
    if (fallback && fallback->activeSelf() == anyInside) fallback->SetActive(!anyInside);
}
