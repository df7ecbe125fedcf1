/*
 * Shows the waypoint of the first object whose custom value is not 1 and hides the others,
 * following the order of kFound.
 */
#include "story/activities/find_the_transformers_waypoints.h"

#include "engine/core/log.h"
#include "foundation/gameevents/custom_values.h"

void FindTheTransformersWaypoints::Start() {
    // Update indexes the list up to kObjects, so any other size switches it off.
    _authored = _waypointObjects.size() == kObjects;
    if (!_authored)
        engine::Log::Error(
            "FindTheTransformersWaypoints on \"{}\": it has {} waypoint objects, not {}; it shows none.",
            gameObject().name(), _waypointObjects.size(), kObjects);
}

void FindTheTransformersWaypoints::Update() {
    if (!_authored) return;
    // With the first two values at 1, next stops at 2 and only that waypoint shows.
    int next = 0;
    while (next < kObjects && CustomValues::GetCustomValue(kFound[next]) == 1) ++next;
    if (next == kObjects) return;
    for (int i = 0; i < kObjects; ++i)
        if (engine::GameObject* waypoint = _waypointObjects[static_cast<size_t>(i)].Get())
            waypoint->SetActive(i == next);
}
