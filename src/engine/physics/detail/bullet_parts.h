#pragma once

// The Bullet objects of colliders and bodies. Their public headers only name these holders, so no
// public header of the engine exposes Bullet; only the physics sources include this.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

namespace engine {
class Rigidbody;
}

namespace engine::physics_detail {

// Held by every collider; filled while it is in the world. Members go in reverse order, so a shape
// goes before the triangles it views.
struct ColliderBullet {
    std::unique_ptr<btStridingMeshInterface> triangles;  // what a mesh shape views; meshes only
    std::unique_ptr<btCollisionShape> shape;             // built for the collider's builtScale_
    std::unique_ptr<btCollisionObject> object;           // own Bullet object, unless part of a body

    // The body up the parent chain of a collider that is no body's member, as last found. Asked on
    // every contact and query hit, so it is kept until a transform changes parent or a body enters
    // or leaves a world (either clock moving); a body leaving its world moves the second, so the
    // pointer never outlives the body.
    Rigidbody* parentBody = nullptr;
    uint64_t parentBodyHierarchy = 0;   // HierarchyVersion() when found
    uint64_t parentBodyMembership = 0;  // BodyMembershipVersion() when found; 0: never looked
};

// Moves whenever a rigid body enters or leaves any physics world. Starts at 1, so a fresh collider's
// cache (0) never reads as current.
uint64_t BodyMembershipVersion();
void BodyMembershipChanged();

// Held by every rigid body; filled while it is in the world.
struct BodyBullet {
    std::unique_ptr<btCollisionShape> shape;  // compound of the members, or empty without any
    std::unique_ptr<btRigidBody> body;
};

}  // namespace engine::physics_detail
