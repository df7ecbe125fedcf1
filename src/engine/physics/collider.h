#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/bounds.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderBullet;
}

// Base of the shapes that take part in physics: box, sphere, capsule, mesh and the character
// controller. A collider is in the physics world while it is enabled on an active object, and
// follows its object's transform (position, rotation and scale; the centre offset is in the
// object's local space and scales with it).
//
// Non-trigger colliders on the same object as an enabled Rigidbody (meshes and controllers
// excepted) form that body's shape and move with it. Every other collider is fixed where its
// transform puts it; one under a body's object moves with the transform, as a kinematic shape.
class Collider : public Component {
public:
    ~Collider() override;

    // Settings; a change applies at once.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);  // offset from the object's origin, local space
    float friction() const { return friction_; }
    void SetFriction(float friction);  // 0 or more; a body takes the value of its first collider
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);  // 0..1

    // The object's tag and layer, which are the collider's.
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    int layer() const;

    // State.
    bool isInWorld() const { return world_ != nullptr; }
    PhysicsWorld* world() const { return world_; }  // the world it is in, or null
    // The body of this object, or of the nearest ancestor that has one in the world.
    Rigidbody* attachedRigidbody() const;
    // Order of first entry into the world, from 1 (0 before); results keep this order on ties.
    uint32_t registrationOrder() const { return order_; }
    Vector3 worldCenter() const;  // centre of the shape in world space
    Bounds bounds() const;        // world-space box around the shape; empty when not in the world

    // Geometry, from the current transform. The closest point is the point itself when inside
    // (for a mesh, the nearest point on its triangles); meshes are surfaces and contain nothing.
    Vector3 ClosestPoint(const Vector3& position) const;
    bool ContainsPoint(const Vector3& position) const;

protected:
    Collider();
    void ShapeChanged();  // a subclass dimension changed: rebuilds the shape in the world

    // Builds the shape of a subclass into `into.shape`, in its own frame (see ShapeFrame); `scale` is
    // the object's lossy scale. Leaving it empty means nothing to collide with.
    virtual void BuildShape(const Vector3& scale, physics_detail::ColliderBullet& into) = 0;
    virtual bool ShapeContains(const Vector3& local, const Vector3& scale) const = 0;
    virtual Vector3 ShapeClosestPoint(const Vector3& local, const Vector3& scale) const = 0;
    virtual Quaternion ShapeAxis() const { return math::Identity(); }  // turn of the shape in the object
    virtual bool FollowsRotation() const { return true; }              // false: stays upright (controllers)
    virtual bool CanShapeBody() const { return !isTrigger_; }
    virtual bool IsController() const { return false; }  // moves itself, as a kinematic shape

    // Frame of the shape in world space: origin at the centre, turned by the object's rotation and
    // ShapeAxis, unscaled.
    void ShapeFrame(Vector3& origin, Quaternion& rotation, Vector3& scale) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    void OnEnable() override;
    void OnDisable() override;

    Vector3 center_{0, 0, 0};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool isTrigger_ = false;

    // Membership, managed by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;                           // set while in the world
    std::unique_ptr<physics_detail::ColliderBullet> bullet_;  // its shape and own object; never null
    Rigidbody* body_ = nullptr;                               // the body whose shape this is part of
    int childIndex_ = -1;                                     // index in that body's compound shape
    Vector3 builtScale_{1, 1, 1};
    uint64_t syncedStamp_ = 0;  // transform clock value the Bullet pose was last taken at
    int syncedLayer_ = 0;       // layer the broadphase filtered with
    size_t slot_ = 0;           // index in the world's collider list
    uint32_t order_ = 0;
    std::vector<ObjectHandle> ignored_;  // colliders this one never collides with
};

}  // namespace engine
