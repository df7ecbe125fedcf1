/*
 * Turns the size and the object's scale into half extents; the Bullet shape and both point queries
 * take them from HalfExtents, so they agree on the box.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/shape_util.h"
#include "engine/scene/game_object.h"

namespace engine {

using namespace physics_detail;

void BoxCollider::SetSize(const Vector3& size) {
    // Negated so that NaN is refused; infinity passes the comparisons and is left to IsFinite.
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !IsFinite(size)) {
        Log::Error(
            "BoxCollider on \"{}\": the size must be positive and finite on every axis; it is left "
            "unchanged.",
            gameObject().name());
        return;
    }
    size_ = size;
    ShapeChanged();
}

Vector3 BoxCollider::HalfExtents(const Vector3& scale) const {
    // The absolute value undoes mirroring: size 2 at scale -3 gives 3. The floor keeps an axis
    // scaled to 0 from going flat.
    return glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(kMinShapeExtent));
}

void BoxCollider::BuildShape(const Vector3& scale, ColliderBullet& into) {
    into.shape = MakeBox(HalfExtents(scale));
}

bool BoxCollider::ShapeContains(const Vector3& local, const Vector3& scale) const {
    const Vector3 half = HalfExtents(scale);
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

Vector3 BoxCollider::ShapeClosestPoint(const Vector3& local, const Vector3& scale) const {
    const Vector3 half = HalfExtents(scale);
    // An inside point returns unchanged: with half (1, 1, 1), (3, 0.5, 0) becomes (1, 0.5, 0).
    return glm::clamp(local, -half, half);
}

}  // namespace engine
