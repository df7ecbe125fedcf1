/*
 * Reduces radius, height and scale to one scaled radius and half segment, computed by Scaled for
 * the Bullet shape and both point queries alike. ShapeAxis supplies the turn from Bullet's y axis
 * to the chosen one. A setter stores a value only after checking it, then calls ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/shape_util.h"
#include "engine/scene/game_object.h"

namespace engine {

using namespace physics_detail;

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Error("CapsuleCollider on \"{}\": the radius must be positive and finite; it is left unchanged.",
                   gameObject().name());
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0) || !std::isfinite(height)) {
        Log::Error(
            "CapsuleCollider on \"{}\": the height must be 0 or more and finite; it is left unchanged.",
            gameObject().name());
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Scaled indexes the scale vector with this value, so one outside 0 to 2 must not be stored.
    if (axis < kAxisX || axis > kAxisZ) {
        Log::Error("CapsuleCollider on \"{}\": the direction {} is not 0 (x), 1 (y) or 2 (z); it stays {}.",
                   gameObject().name(), axis, direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& halfSegment) const {
    const float along = std::fabs(scale[direction_]);
    // The modulo picks the other two axes: for y (1) they are z (2) and x (0).
    const float across = MaxAbs(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    radius = std::fmax(radius_ * across, kMinShapeExtent);
    // Uses the radius just floored above, so that line must come first. Height 2 with radius 0.5
    // at scale 1 gives 0.5; height 0.8 would give -0.1, and the clamp to 0 leaves a sphere.
    halfSegment = std::fmax(height_ * along * 0.5f - radius, 0.0f);
}

Quaternion CapsuleCollider::ShapeAxis() const {
    // The Bullet capsule lies along y.
    if (direction_ == kAxisX) return glm::angleAxis(-math::kPi * 0.5f, Vector3(0, 0, 1));
    // A positive quarter turn about x carries +y to +z, as the negative one about z carries +y to
    // +x.
    if (direction_ == kAxisZ) return glm::angleAxis(math::kPi * 0.5f, Vector3(1, 0, 0));
    return math::Identity();
}

void CapsuleCollider::BuildShape(const Vector3& scale, ColliderBullet& into) {
    CapsuleExtent capsule{};
    Scaled(scale, capsule.radius, capsule.halfSegment);
    into.shape = MakeCapsule(capsule);
}

bool CapsuleCollider::ShapeContains(const Vector3& local, const Vector3& scale) const {
    CapsuleExtent capsule{};
    Scaled(scale, capsule.radius, capsule.halfSegment);
    return CapsuleContains(capsule, local);
}

Vector3 CapsuleCollider::ShapeClosestPoint(const Vector3& local, const Vector3& scale) const {
    CapsuleExtent capsule{};
    Scaled(scale, capsule.radius, capsule.halfSegment);
    return CapsuleClosestPoint(capsule, local);
}

}  // namespace engine
