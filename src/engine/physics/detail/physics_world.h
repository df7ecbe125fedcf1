#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/physics_layers.h"
#include "engine/runtime/runtime.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// The physics world of one runtime: a Bullet world holding every collider and body that is in the
// world, the layer table, the collision filters and the contact messages. A runtime service, made
// with the runtime, so a fresh runtime has a clean world.
//
// At each fixed step (after the FixedUpdate calls): transforms that moved are copied into Bullet,
// pending MovePosition/MoveRotation apply, the simulation steps, dynamic bodies write their poses
// to their transforms, then trigger and collision messages go out (ContactTracker).
//
// Simulated pairs: two colliders meet only when their layers collide, they were not told to
// ignore each other, they do not move with the same body, and at least one of them moves (a body,
// a character controller or a collider under a body). Trigger messages need a trigger on either
// side; collision messages need a dynamic body on either side.
class PhysicsWorld final : public Service {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Settings.
    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);  // metres per second squared; default (0, -9.81, 0)
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }

    // Simulation filters (queries ignore them). Ignoring a pair lasts for both colliders' lives,
    // across disabling and deactivation.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool PairMeets(const Collider& a, const Collider& b) const;  // layers collide and not ignored

    // Frame.
    void SyncTransforms();  // Bullet poses of the colliders and bodies whose transforms changed
    void OnFixedStep() override;
    uint64_t stepCount() const { return stepCount_; }

    // Membership, called by the enable hooks and shape setters of colliders and bodies.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void RebuildBody(Rigidbody& body);
    const std::vector<Collider*>& colliders() const { return colliders_; }  // in the world, any order

    // Bullet side, for the query engine, the contact tracker and the character controller.
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    // The collider of a Bullet object; `child` is the compound index for a body (else unused).
    static Collider* ColliderOf(const btCollisionObject& object, int child);
    static GameObject& OwnerOf(const btCollisionObject& object);
    static bool IsBodyObject(const btCollisionObject& object);
    static Rigidbody* BodyOf(const btCollisionObject& object);  // null for a collider's own object
    static void MoveStandalone(Collider& collider);  // pose of a collider's own object from its transform

private:
    void Bind(Collider& collider);    // into a body's compound or as its own object
    void Unbind(Collider& collider);  // out of Bullet, membership kept
    void MakeStandalone(Collider& collider);
    void BuildBodyShape(Rigidbody& body);
    void SyncStandalone(Collider& collider, uint64_t clock);
    void SyncBody(Rigidbody& body, uint64_t clock);
    void RefreshLayers();
    void ApplyPendingMoves();
    void WriteBackBodies();
    void RefilterSubtree(const GameObject& root);  // classification of colliders under a body changed
    static bool MovesAsItShould(const Collider& collider);  // its Bullet object is kinematic iff it moves
    void Refilter(btCollisionObject& object);               // drops its pairs so the filter judges them again
    Rigidbody* BodyOn(const GameObject& object) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    PhysicsLayers layers_;
    ContactTracker contacts_;
    std::vector<Collider*> colliders_;  // in the world
    std::vector<Rigidbody*> bodies_;    // in the world
    uint64_t syncedClock_ = ~0ull;      // transform clock at the last full sync; ~0: never
    uint64_t stepCount_ = 0;
    uint32_t nextOrder_ = 0;
    bool queriesHitTriggers_ = true;
};

}  // namespace engine
