/*
 * Reads the centre from the collider's bounds, computing nothing itself.
 */
#include "foundation/utility/collider_tools.h"

#include "engine/physics/collider.h"

engine::Vector3 ColliderTools::GetColliderCenter(const engine::Collider& col) {
    return col.bounds().center;
}
