#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class PathComponent;
class Transform;
}  // namespace engine

// The ground under a point, as chase props and vehicles find it: a ray straight down from `height`
// metres above `point`, `length` metres long, against the layer "Ground", whose hits are taken
// nearest first; the first that is not part of `skip` (an object and its children; none skips
// nothing) is the ground. `hits` is the caller's scratch list, reused so a frame allocates nothing.
bool FindGroundBelow(const engine::Vector3& point, float height, float length, const engine::Transform* skip,
                     std::vector<engine::RaycastHit>& hits, engine::Vector3& ground);

// Puts `object` on the path point at `distance` (held at the ends) facing the path's direction there
// flattened onto the ground plane, world up kept up; a direction with no length in that plane
// (a vertical stretch) faces the world's forward direction.
void PlaceFacingAlongPath(engine::Transform& object, const engine::PathComponent& path, float distance);
