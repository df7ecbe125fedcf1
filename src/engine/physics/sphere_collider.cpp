/*
 * Derives one sphere from the collider's radius and the object's scale, then builds the Bullet
 * shape and answers point queries from it. Building, containment and closest point all go through
 * ScaledRadius, so they agree on the size.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/shape_util.h"
#include "engine/scene/game_object.h"

namespace engine {

using namespace physics_detail;

void SphereCollider::SetRadius(float radius) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Error("SphereCollider on \"{}\": the radius must be positive and finite; it is left unchanged.",
                   gameObject().name());
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::worldRadius() const {
    return ScaledRadius(transform().lossyScale());
}

float SphereCollider::ScaledRadius(const Vector3& scale) const {
    // The lower bound keeps a tiny or zero scale from collapsing the sphere. Radius 0.5 at scale
    // (1, 3, 2) gives 1.5.
    return std::fmax(radius_ * MaxAbs(scale.x, MaxAbs(scale.y, scale.z)), kMinShapeExtent);
}

void SphereCollider::BuildShape(const Vector3& scale, ColliderBullet& into) {
    into.shape = std::make_unique<btSphereShape>(ScaledRadius(scale));
}

bool SphereCollider::ShapeContains(const Vector3& local, const Vector3& scale) const {
    const float r = ScaledRadius(scale);
    return glm::dot(local, local) <= r * r;
}

Vector3 SphereCollider::ShapeClosestPoint(const Vector3& local, const Vector3& scale) const {
    const float r = ScaledRadius(scale);
    const float length = glm::length(local);
    // A zero length takes the first branch, so it never reaches the division.
    return length <= r ? local : local * (r / length);
}

}  // namespace engine
