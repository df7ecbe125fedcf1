/*
 * Keeps an object at the path position that its path object reports, reading the distance afresh
 * at each fixed step and leaving the placement to PlaceFacingAlongPath.
 */
#include "world/movers/morvane_path_follower.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "world/movers/chase_placement.h"
#include "world/movers/path_object.h"

void MorvanePathFollower::SetPathObject(PathObject* pathObject) {
    _pathObject = pathObject;
}

void MorvanePathFollower::Start() {
    const PathObject* pathObject = _pathObject.Get();
    if (!pathObject || !pathObject->path())
        engine::Log::Error(
            "MorvanePathFollower on \"{}\": it has no path object with a path, so it stays where "
            "it is. Set its path object.",
            gameObject().name());
}

void MorvanePathFollower::FixedUpdate() {
    const PathObject* pathObject = _pathObject.Get();
    // Silent here, since Start has reported a missing setup and this runs at each step; following
    // begins if a path turns up later.
    if (!pathObject || !pathObject->path()) return;
    PlaceFacingAlongPath(transform(), *pathObject->path(), pathObject->distanceOnPath());
}
