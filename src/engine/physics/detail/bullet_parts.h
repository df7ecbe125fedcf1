#pragma once

// The Bullet objects of colliders and bodies. Their public headers only name these holders, so no
// public header of the engine exposes Bullet; only the physics sources include this.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::physics_detail {

// Held by every collider; filled while it is in the world. Members go in reverse order, so a shape
// goes before the triangles it views.
struct ColliderBullet {
    std::unique_ptr<btStridingMeshInterface> triangles;  // what a mesh shape views; meshes only
    std::unique_ptr<btCollisionShape> shape;             // built for the collider's builtScale_
    std::unique_ptr<btCollisionObject> object;           // own Bullet object, unless part of a body
};

// Held by every rigid body; filled while it is in the world.
struct BodyBullet {
    std::unique_ptr<btCollisionShape> shape;  // compound of the members, or empty without any
    std::unique_ptr<btRigidBody> body;
};

}  // namespace engine::physics_detail
