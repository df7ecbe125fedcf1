/*
 * Connects a collider's settings and transform to the physics world. Enabling and disabling add
 * and remove it there; a new trigger state or centre rebuilds its Bullet shape, while friction and
 * bounciness are written straight into the live Bullet object. Point queries turn a world position
 * into the shape's own frame with ShapeFrame and leave the answer to the subclass, so they need no
 * world. The box from bounds is read from the Bullet pose instead, so transforms are synced first.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/shape_util.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/hierarchy_version.h"

namespace engine {

using namespace physics_detail;

Collider::Collider() : bullet_(std::make_unique<ColliderBullet>()) {}

// The world let go of the Bullet objects in OnDisable, which destruction always runs first.
Collider::~Collider() = default;

void Collider::OnEnable() {
    Runtime::Current().Get<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A rebuild is needed because the trigger state decides, through CanShapeBody, whether the
    // collider may be part of a body's shape.
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Error("Collider on \"{}\": the centre must be finite; it is left unchanged.",
                   gameObject().name());
        return;
    }
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    if (!(friction >= 0) || !std::isfinite(friction)) {
        Log::Error("Collider on \"{}\": friction must be 0 or more; it is left unchanged.",
                   gameObject().name());
        return;
    }
    friction_ = friction;
    if (bullet_->object) bullet_->object->setFriction(friction);
    // A body has one friction for its whole compound, so a member other than the first only stores
    // its value here.
    if (body_ && body_->bullet_->body && body_->members_.front() == this)
        body_->bullet_->body->setFriction(friction);
}

void Collider::SetBounciness(float bounciness) {
    // NaN fails both comparisons and infinity the second, so no separate finite check is needed.
    if (!(bounciness >= 0 && bounciness <= 1)) {
        Log::Error("Collider on \"{}\": bounciness must be within 0..1; it is left unchanged.",
                   gameObject().name());
        return;
    }
    bounciness_ = bounciness;
    if (bullet_->object) bullet_->object->setRestitution(bounciness);
    if (body_ && body_->bullet_->body && body_->members_.front() == this)
        body_->bullet_->body->setRestitution(bounciness);
}

const std::string& Collider::tag() const {
    return gameObject().tag();
}
bool Collider::CompareTag(std::string_view tag) const {
    return gameObject().CompareTag(tag);
}
int Collider::layer() const {
    return gameObject().layer();
}

// A body's member answers at once. Any other collider searches its own object first, then each
// parent, for a body that is in the world. A null result is cached as well, so colliders without a
// body don't repeat the walk.
Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_;
    physics_detail::ColliderBullet& cache = *bullet_;
    const uint64_t hierarchy = HierarchyVersion();
    const uint64_t membership = physics_detail::BodyMembershipVersion();
    if (cache.parentBodyMembership == membership && cache.parentBodyHierarchy == hierarchy)
        return cache.parentBody;
    Rigidbody* found = nullptr;
    for (const Transform* t = &transform(); t && !found; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = FastCast<Rigidbody>(component.get()); body && body->isInWorld()) {
                found = body;
                break;
            }
    cache.parentBody = found;
    cache.parentBodyHierarchy = hierarchy;
    cache.parentBodyMembership = membership;
    return found;
}

void Collider::ShapeFrame(Vector3& origin, Quaternion& rotation, Vector3& scale) const {
    const Transform& t = transform();
    scale = t.lossyScale();
    if (FollowsRotation()) {
        const Quaternion r = t.rotation();
        // The centre is scaled before it is turned: (1, 0, 0) at scale 2, turned 90 degrees about
        // z, lies (0, 2, 0) from the object.
        origin = t.position() + r * (center_ * scale);
        rotation = r * ShapeAxis();
    } else {
        origin = t.position() + center_ * scale;
        rotation = ShapeAxis();
    }
}

Vector3 Collider::worldCenter() const {
    Vector3 origin, scale;
    Quaternion rotation;
    ShapeFrame(origin, rotation, scale);
    return origin;
}

Bounds Collider::bounds() const {
    // Without a built shape the result is a box of no size at the object's position.
    if (!world_ || !bullet_->shape) return {transform().position(), Vector3(0)};
    world_->SyncTransforms();
    btTransform frame;
    if (bullet_->object) {
        frame = bullet_->object->getWorldTransform();
    } else {
        // A body's member has no Bullet object of its own; its pose is the body's pose times its
        // child transform in the compound.
        const auto& compound = static_cast<const btCompoundShape&>(*body_->bullet_->shape);
        frame = body_->bullet_->body->getWorldTransform() * compound.getChildTransform(childIndex_);
    }
    btVector3 min, max;
    bullet_->shape->getAabb(frame, min, max);
    return Bounds::FromMinMax(ToEngine(min), ToEngine(max));
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    if (!IsFinite(position)) {
        Log::Error(
            "Collider.ClosestPoint on \"{}\": the position is not a finite point; it is returned unchanged.",
            gameObject().name());
        return position;
    }
    Vector3 origin, scale;
    Quaternion rotation;
    ShapeFrame(origin, rotation, scale);
    const Vector3 local = glm::inverse(rotation) * (position - origin);
    // The frame carries no scale, so the subclass applies it and the way back needs only the turn
    // and the origin.
    return origin + rotation * ShapeClosestPoint(local, scale);
}

bool Collider::ContainsPoint(const Vector3& position) const {
    Vector3 origin, scale;
    Quaternion rotation;
    ShapeFrame(origin, rotation, scale);
    return ShapeContains(glm::inverse(rotation) * (position - origin), scale);
}

}  // namespace engine
