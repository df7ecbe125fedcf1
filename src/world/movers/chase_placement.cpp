/*
 * Ground probing and path placement for chase objects; both functions keep no state and hand their
 * results back through the arguments they are given.
 */
#include "world/movers/chase_placement.h"

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"

bool FindGroundBelow(const engine::Vector3& point, float height, float length, const engine::Transform* skip,
                     std::vector<engine::RaycastHit>& hits, engine::Vector3& ground) {
    // The length counts from the raised start: with height 2 and length 5 the ray ends 3 metres
    // below the point.
    engine::Physics::RaycastAll(point + engine::math::Up() * height, -engine::math::Up(), hits, length,
                                engine::LayerMask::GetMask("Ground"));
    for (const engine::RaycastHit& hit : hits) {
        if (skip && hit.transform()->IsChildOf(*skip)) continue;
        ground = hit.point;
        return true;
    }
    // `ground` still holds whatever the caller had in it.
    return false;
}

void PlaceFacingAlongPath(engine::Transform& object, const engine::PathComponent& path, float distance) {
    const engine::Vector3 position = path.GetPointAtDistance(distance, engine::EndOfPath::Stop);
    engine::Vector3 facing = path.GetDirectionAtDistance(distance, engine::EndOfPath::Stop);
    facing.y = 0;
    // On a vertical stretch (0, 1, 0) flattens to zero length, which gives no heading to build a
    // rotation from.
    if (glm::length(facing) < engine::math::kEpsilon) facing = engine::math::Forward();
    object.SetPositionAndRotation(position, engine::math::LookRotation(facing, engine::math::Up()));
}
