/*
 * Holds a body's settings in fields and passes them on to a Bullet body, which may not exist at
 * the time. Enabling adds the component to the current runtime's PhysicsWorld and disabling
 * removes it. Changes to gravity, drag and constraints go through ApplySettings, which adjusts the
 * Bullet body in place, while mass and the kinematic state make the world rebuild it. Motion is
 * read from the Bullet body if there is one, else from the stored velocities or the transform.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/shape_util.h"
#include "engine/scene/game_object.h"

namespace engine {

using namespace physics_detail;

namespace {
// Bullet damps by (1 - d) per second; this gives e^(-drag) per second.
btScalar Damping(float drag) {
    // Drag 0 gives 0. Drag 1 gives about 0.632, so about 0.368 of the speed is left after a
    // second.
    return static_cast<btScalar>(1.0 - std::exp(-static_cast<double>(drag)));
}
}  // namespace

// The holder exists from the start, so the methods check only the body inside it for null.
Rigidbody::Rigidbody() : bullet_(std::make_unique<BodyBullet>()) {}
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    Runtime::Current().Get<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Leaves the world it was added to, not whichever runtime is current now.
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::ApplySettings() {
    if (!bullet_->body) return;
    btRigidBody& rb = *bullet_->body;
    // Only the kinematic bit is replaced; the other collision flags are kept.
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // Sleeping bodies would stop their stay messages and miss moved neighbours.
    rb.forceActivationState(DISABLE_DEACTIVATION);
    // The flag matters as well as the zero vector: without it, Bullet would give the body the
    // world's gravity again whenever that is set.
    if (useGravity_ && !isKinematic_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (world_) rb.setGravity(world_->bullet().getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(Damping(drag_), Damping(angularDrag_));
    // A frozen axis gets 0 and a free one 1, so freezing only position Y gives the linear factor
    // (1, 0, 1).
    auto factor = [&](uint8_t bit) { return (constraints_ & bit) ? btScalar(0) : btScalar(1); };
    rb.setLinearFactor(
        btVector3(factor(kFreezePositionX), factor(kFreezePositionY), factor(kFreezePositionZ)));
    rb.setAngularFactor(
        btVector3(factor(kFreezeRotationX), factor(kFreezeRotationY), factor(kFreezeRotationZ)));
    // Bullet scales new impulses by the factors, not the motion a body already has.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
}

void Rigidbody::SetMass(float kilograms) {
    // The negated test also refuses NaN.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        Log::Error("Rigidbody on \"{}\": the mass must be positive; it is left unchanged.",
                   gameObject().name());
        return;
    }
    mass_ = kilograms;
    if (world_) world_->RebuildBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not cost a rebuild.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (world_) world_->RebuildBody(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Error("Rigidbody on \"{}\": drag must be 0 or more; it is left unchanged.", gameObject().name());
        return;
    }
    drag_ = drag;
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Error("Rigidbody on \"{}\": angular drag must be 0 or more; it is left unchanged.",
                   gameObject().name());
        return;
    }
    angularDrag_ = drag;
    ApplySettings();
}

void Rigidbody::SetConstraints(uint8_t constraints) {
    // Bits outside kFreezeAll are dropped.
    constraints_ = constraints & kFreezeAll;
    ApplySettings();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Changes the rotation bits only, so frozen positions stay frozen.
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

Vector3 Rigidbody::velocity() const {
    return bullet_->body ? ToEngine(bullet_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!IsFinite(velocity)) {
        Log::Error("Rigidbody on \"{}\": the velocity must be finite; it is left unchanged.",
                   gameObject().name());
        return;
    }
    if (isKinematic_) return;
    // Stored as well, so that velocity() can answer without a Bullet body.
    velocity_ = velocity;
    if (bullet_->body)
        bullet_->body->setLinearVelocity(ToBullet(velocity) * bullet_->body->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    // Bullet and angularVelocity_ use radians per second, callers degrees: 180 is stored as about
    // 3.14.
    return (bullet_->body ? ToEngine(bullet_->body->getAngularVelocity()) : angularVelocity_) *
           math::kRad2Deg;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    if (!IsFinite(degreesPerSecond)) {
        Log::Error("Rigidbody on \"{}\": the angular velocity must be finite; it is left unchanged.",
                   gameObject().name());
        return;
    }
    if (isKinematic_) return;
    angularVelocity_ = degreesPerSecond * math::kDeg2Rad;
    if (bullet_->body)
        bullet_->body->setAngularVelocity(ToBullet(angularVelocity_) * bullet_->body->getAngularFactor());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!IsFinite(force)) {
        Log::Error("Rigidbody.AddForce on \"{}\": the force must be finite; it is ignored.",
                   gameObject().name());
        return;
    }
    // Unlike a velocity, a force given without a body is not kept for later.
    if (!bullet_->body || isKinematic_) return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            bullet_->body->applyCentralForce(f);
            break;
        // Bullet divides by the mass, so multiplying by it first cancels it out. At mass 2, an
        // acceleration of 3 is applied as a force of 6.
        case ForceMode::Acceleration:
            bullet_->body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            bullet_->body->applyCentralImpulse(f);
            break;
        // The same cancelling for an impulse, which changes the velocity at once instead of over
        // the next step.
        case ForceMode::VelocityChange:
            bullet_->body->applyCentralImpulse(f * mass_);
            break;
    }
}

Vector3 Rigidbody::position() const {
    if (!bullet_->body) return transform().position();
    // world_ is not checked, so a Bullet body must exist only while world_ is set. The sync comes
    // before the read.
    world_->SyncTransforms();
    return ToEngine(bullet_->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!bullet_->body) return transform().rotation();
    world_->SyncTransforms();
    return ToEngine(bullet_->body->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!IsFinite(position)) {
        Log::Error("Rigidbody.MovePosition on \"{}\": the position must be finite; ignored.",
                   gameObject().name());
        return;
    }
    // Outside a world the transform moves at once. Inside one the target is only recorded, and a
    // second call replaces a target still waiting.
    if (!world_) {
        transform().SetPosition(position);
        return;
    }
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // A quaternion of nearly zero length has no direction and could not be normalised below.
    if (!IsFinite(rotation) || glm::length(rotation) < 1e-6f) {
        Log::Error("Rigidbody.MoveRotation on \"{}\": the rotation is not valid; ignored.",
                   gameObject().name());
        return;
    }
    if (!world_) {
        transform().SetRotation(rotation);
        return;
    }
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

}  // namespace engine
