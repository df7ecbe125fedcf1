/*
 * Keeps a Bullet dynamics world in agreement with the engine's colliders and rigid bodies and runs
 * its fixed step. A collider is either a child of the compound of a body on its own object or has
 * a collision object of its own; Bind chooses, Unbind undoes it, and BuildBodyShape rebuilds a
 * body whenever its members change. User pointers and tags lead from Bullet objects back to
 * components. Pose stamps show which transforms moved since they were copied. OnFixedStep brings
 * transforms, layers and requested moves into Bullet, simulates, writes poses back and then sends
 * contact messages.
 */
#include "engine/physics/detail/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/shape_util.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet user index of the objects we add: a collider's own object, or a body.
constexpr int kColliderTag = 1;
// The tag decides whether a user pointer is cast to Rigidbody or Collider, so pointer and tag must
// be set together.
constexpr int kBodyTag = 2;

// Newest pose stamp along the parent chain: a world pose is stale when this passed its copy.
uint64_t ChainStamp(const Transform& transform) {
    // A parent's move shifts the world pose of what hangs below it, so the whole chain counts.
    // With an own stamp of 4 and a parent's of 9 the result is 9, and a copy made at 7 is stale.
    uint64_t stamp = 0;
    for (const Transform* t = &transform; t; t = t->parent()) stamp = std::max(stamp, t->poseStamp());
    return stamp;
}

// The tolerance keeps rounding in the scale of a turned or nested transform from causing a shape
// rebuild, which costs far more than a move.
bool SameScale(const Vector3& a, const Vector3& b) {
    const Vector3 d = glm::abs(a - b);
    return d.x < 1e-6f && d.y < 1e-6f && d.z < 1e-6f;
}

bool IsDynamicBody(const btCollisionObject& object) {
    return object.getUserIndex() == kBodyTag && !object.isKinematicObject();
}

// A body, a controller or a collider under a body. (Bullet marks mass-less kinematic bodies static.)
bool Moves(const btCollisionObject& object) {
    return object.getUserIndex() == kBodyTag || !object.isStaticObject();
}

// Two parts of the same moving thing never meet.
const void* MoverIdentity(const btCollisionObject& object) {
    // A body and a standalone collider that moves with it both yield the body's address, so
    // comparing two identities finds parts of one mover. A collider without a body stands for
    // itself.
    if (object.getUserIndex() == kBodyTag) return object.getUserPointer();
    const auto* collider = static_cast<const Collider*>(object.getUserPointer());
    if (Rigidbody* body = collider->attachedRigidbody()) return body;
    return collider;
}

// Bullet asks this when two boxes start to overlap and keeps an accepted pair while they do. A
// change to layers, ignored pairs or flags therefore takes effect for existing overlaps only after
// Refilter, or after the object is removed and added again.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto& a = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        // Two fixed shapes can never begin to touch, not even as triggers.
        if (!Moves(a) && !Moves(b)) return false;
        const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
        if (!trigger && !IsDynamicBody(a) && !IsDynamicBody(b)) return false;  // nothing to solve or tell
        // For a body this compares the layer of the body's object, which is also the object its
        // members sit on.
        if (!world_.layers().LayersCollide(PhysicsWorld::OwnerOf(a).layer(),
                                           PhysicsWorld::OwnerOf(b).layer()))
            return false;
        if (MoverIdentity(a) == MoverIdentity(b)) return false;
        // Ignored pairs of a body's compound children are judged per child (ChildPairMeets).
        if (!PhysicsWorld::IsBodyObject(a) && !PhysicsWorld::IsBodyObject(b))
            return world_.PairMeets(*PhysicsWorld::ColliderOf(a, -1), *PhysicsWorld::ColliderOf(b, -1));
        return true;
    }

private:
    const PhysicsWorld& world_;
};

// Whether some component would hear the trigger messages of this side of a pair: on the collider's
// object or, for a collider that moves with a body on another object, on the body's object.
bool SideHearsTriggers(const btCollisionObject& object) {
    // Members of a compound sit on the body's own object, so one question covers all of them.
    if (const Rigidbody* body = PhysicsWorld::BodyOf(object)) return body->gameObject().hearsTriggers();
    const auto& collider = *static_cast<const Collider*>(object.getUserPointer());
    if (collider.gameObject().hearsTriggers()) return true;
    const Rigidbody* body = collider.attachedRigidbody();
    return body && body->gameObject().hearsTriggers();
}

// A trigger's contacts serve only its messages. While neither side has a component that would hear
// them, the pair is left out of the step, its contacts emptied so that it starts afresh once one
// does. The broadphase keeps the pair, so nothing is missed when a listener comes.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
    if (trigger && !SideHearsTriggers(a) && !SideHearsTriggers(b)) {
        // No algorithm exists until the pair has been processed once, and then there are no
        // contacts to empty either.
        if (pair.m_algorithm) {
            static btManifoldArray manifolds;  // main thread only; keeps its capacity
            // Bullet appends to the array, so the manifolds of the previous pair must go first.
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            // The emptied manifolds stay with the dispatcher. Left filled, their old points would
            // still be there when contacts are collected after the step.
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's hook for compound children; every collider shape carries its collider.
bool ChildPairMeets(const btCollisionShape* a, const btCollisionShape* b) {
    // Relies on MakeStandalone and BuildBodyShape storing the collider in its shape. A shape
    // without one, such as the empty shape of a body with no members, is let through.
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->world()) return true;
    // The broadphase filter lets a pair with a body through without looking at ignored pairs, so
    // this is where they take effect for a single member.
    return ca->world()->PairMeets(*ca, *cb);
}

}  // namespace

// ---- life -----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    btDefaultCollisionConstructionInfo info;
    // Manifolds and algorithms come from fixed pools of this size; beyond it Bullet falls back on
    // slower heap allocations.
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The dynamics world keeps plain pointers to the other parts, so they are created before it
    // and must outlive it.
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // Objects that move outside the simulation get their boxes updated when they are synced.
    dynamics_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>(*this);
    // Replaces Bullet's group and mask test for pairs; objects are added with AllFilter, and the
    // choice is left to PairFilter.
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // These hooks are process-wide, not per world, which is why ChildPairMeets finds the world
    // through the collider.
    gCompoundChildShapePairCallback = &ChildPairMeets;
    gCompoundCompoundChildShapePairCallback = &ChildPairMeets;
    colliders_.reserve(1024);
    bodies_.reserve(256);
}

// Bodies go first, because RemoveBody turns their members into standalone colliders, which the
// second loop then removes.
PhysicsWorld::~PhysicsWorld() {
    // The runtime destroys its objects before its services, so normally nothing is left here.
    while (!bodies_.empty()) RemoveBody(*bodies_.back());
    while (!colliders_.empty()) RemoveCollider(*colliders_.back());
}

Vector3 PhysicsWorld::gravity() const {
    return ToEngine(dynamics_->getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    // A NaN or infinite gravity would spread into velocities and poses at the next step, so the
    // old value stays in force.
    if (!IsFinite(gravity)) {
        Log::Error("Physics gravity must be a finite vector; it is left unchanged.");
        return;
    }
    dynamics_->setGravity(ToBullet(gravity));
    // Bullet's world setter passes the value on to active bodies only. This loop also reaches
    // sleeping ones, so they fall the new way once they wake.
    for (Rigidbody* body : bodies_)
        if (body->bullet_->body && body->useGravity_) body->bullet_->body->setGravity(ToBullet(gravity));
}

// ---- filters --------------------------------------------------------------------------------------

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Keeps the ignore lists symmetric: if a lists b, then b lists a. PairMeets depends on this
    // when it looks at one side only.
    if (&a == &b) return;
    // Runs whether the pair is being ignored or restored, so ignoring twice leaves a single entry.
    // Handles of destroyed colliders are cleared out on the way.
    auto drop = [](Collider& self, const Collider& other) {
        std::erase_if(self.ignored_,
                      [&](const ObjectHandle& h) { return h.Get() == &other || !h.IsAlive(); });
    };
    drop(a, b);
    drop(b, a);
    if (ignore) {
        a.ignored_.push_back(b.handle());
        b.ignored_.push_back(a.handle());
    }
    // A collider has either its own object or a body to carry it; whichever exists must have its
    // pairs judged anew.
    for (Collider* c : {&a, &b}) {
        if (c->bullet_->object) Refilter(*c->bullet_->object);
        if (c->body_ && c->body_->bullet_->body) Refilter(*c->body_->bullet_->body);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    for (const ObjectHandle& h : a.ignored_)
        if (h.Get() == &b) return true;
    return false;
}

// Uses the colliders' own layers. The empty list is tested first because most pairs ignore nothing
// and this runs for many of them.
bool PhysicsWorld::PairMeets(const Collider& a, const Collider& b) const {
    if (!layers_.LayersCollide(a.gameObject().layer(), b.gameObject().layer())) return false;
    return a.ignored_.empty() || !GetIgnoreCollision(a, b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    layers_.IgnoreLayerCollision(a, b, ignore);
    // Any object may be on one of the two layers, so all of them are judged again; the cost grows
    // with the whole world.
    for (Collider* c : colliders_)
        if (c->bullet_->object) Refilter(*c->bullet_->object);
    for (Rigidbody* body : bodies_)
        if (body->bullet_->body) Refilter(*body->bullet_->body);
}

void PhysicsWorld::Refilter(btCollisionObject& object) {
    // Bullet recreates the broadphase proxy, which drops the object's pairs and puts them to the
    // filter again. An object that is not in the world has no handle and nothing to refresh.
    if (object.getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(&object);
}

void PhysicsWorld::RefilterSubtree(const GameObject& root) {
    // Colliders below (or on) a body's object may start or stop moving with it.
    for (Collider* c : colliders_)
        if (c->bullet_->object && c->transform().IsChildOf(root.transform()) && !MovesAsItShould(*c)) {
            // Fixed or kinematic is settled when the object is made, so a change needs a new one.
            // Neither call alters colliders_, so the loop can go on.
            Unbind(*c);
            Bind(*c);
        }
}

bool PhysicsWorld::MovesAsItShould(const Collider& c) {
    // Moving and static must be opposites. A collider now under a body has moves true; if its
    // object is still flagged static, the two are equal and the answer is false. With no object
    // there is nothing to correct.
    const bool moves = c.IsController() || c.attachedRigidbody();
    return !c.bullet_->object || moves != c.bullet_->object->isStaticObject();
}

// ---- lookups --------------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int child) {
    if (object.getUserIndex() == kColliderTag) return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() == kBodyTag) {
        const auto* body = static_cast<const Rigidbody*>(object.getUserPointer());
        // Child indices follow members_, as BuildBodyShape adds the shapes in that order. The
        // range check also turns away -1.
        if (child >= 0 && child < static_cast<int>(body->members_.size())) return body->members_[child];
        // Without a child index a lone member is the only possible answer; with several the choice
        // would be a guess, so the result is null.
        return body->members_.size() == 1 ? body->members_[0] : nullptr;
    }
    return nullptr;
}

GameObject& PhysicsWorld::OwnerOf(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyTag)
        return static_cast<Rigidbody*>(object.getUserPointer())->gameObject();
    return static_cast<Collider*>(object.getUserPointer())->gameObject();
}

bool PhysicsWorld::IsBodyObject(const btCollisionObject& object) {
    return object.getUserIndex() == kBodyTag;
}

// Null also for objects with neither tag, such as the probe of an overlap query.
Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject& object) {
    return object.getUserIndex() == kBodyTag ? static_cast<Rigidbody*>(object.getUserPointer()) : nullptr;
}

// Finds only a body already in this world, so a second body that AddBody turned away is never
// returned.
Rigidbody* PhysicsWorld::BodyOn(const GameObject& object) const {
    for (const auto& component : object.components())
        if (auto* body = FastCast<Rigidbody>(component.get()))
            if (body->world_ == this) return body;
    return nullptr;
}

// ---- colliders ------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    // Remembers the position in colliders_, so removal needs no search.
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    // Given once and kept when the collider leaves and returns, so disabling and enabling it does
    // not change its place in query results or message order. Zero means not yet given.
    if (c.order_ == 0) c.order_ = ++nextOrder_;
    if (!PhysicsLayers::IsValid(c.gameObject().layer()))
        Log::Error(
            "\"{}\" is on layer {}, outside 0 to 31: its colliders collide with nothing and no query finds "
            "them.",
            c.gameObject().name(), c.gameObject().layer());
    Bind(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    Unbind(c);
    // The last entry fills the gap. Removing A from A, B, C leaves C, B with C's slot now 0, so
    // this vector is not in registration order. When c is itself the last, it is written over
    // itself and popped.
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.world_ = nullptr;
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    if (c.world_ != this) return;
    Unbind(c);
    Bind(c);
}

// Only a body on the very same object takes the collider into its compound. Under a body on a
// parent object it stays standalone and MakeStandalone makes it kinematic.
void PhysicsWorld::Bind(Collider& c) {
    if (c.CanShapeBody())
        if (Rigidbody* body = BodyOn(c.gameObject())) {
            c.body_ = body;
            body->members_.push_back(&c);
            BuildBodyShape(*body);
            return;
        }
    MakeStandalone(c);
}

void PhysicsWorld::Unbind(Collider& c) {
    if (Rigidbody* body = c.body_) {
        // Later members move up by one; the rebuild below gives them their new child indices.
        std::erase(body->members_, &c);
        c.body_ = nullptr;
        c.childIndex_ = -1;
        BuildBodyShape(*body);  // drops the compound that pointed at this shape first
    } else if (c.bullet_->object) {
        // The object must leave the world before it is destroyed, as Bullet holds plain pointers
        // to it.
        dynamics_->removeCollisionObject(c.bullet_->object.get());
        c.bullet_->object.reset();
    }
    // Comes last because the object or compound removed above pointed at this shape.
    c.bullet_->shape.reset();
}

void PhysicsWorld::MakeStandalone(Collider& c) {
    Vector3 origin, scale;
    Quaternion rotation;
    c.ShapeFrame(origin, rotation, scale);
    c.BuildShape(scale, *c.bullet_);
    c.builtScale_ = scale;
    c.syncedStamp_ = Transform::poseClock();
    c.syncedLayer_ = c.gameObject().layer();
    // The collider stays registered without a Bullet object, so code that walks colliders_ has to
    // check for null.
    if (!c.bullet_->shape) return;  // nothing to collide with, e.g. a mesh collider without a mesh
    // ChildPairMeets sees only shapes, so the shape has to name its collider too.
    c.bullet_->shape->setUserPointer(&c);
    c.bullet_->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c.bullet_->object;
    object.setCollisionShape(c.bullet_->shape.get());
    const btTransform pose = ToBullet(origin, rotation);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    object.setUserPointer(&c);
    object.setUserIndex(kColliderTag);
    object.setFriction(c.friction_);
    object.setRestitution(c.bounciness_);
    int flags = 0;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Marks it as moving, which PairFilter and MovesAsItShould both read back from the flags. Kept
    // awake, its box and pairs stay current.
    if (c.IsController() || c.attachedRigidbody()) {
        object.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        object.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Fixed shapes sleep, so the simulation neither updates their boxes nor pairs two of them.
        object.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        object.setActivationState(ISLAND_SLEEPING);
    }
    dynamics_->addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::MoveStandalone(Collider& c) {
    if (!c.bullet_->object) return;
    Vector3 origin, scale;
    Quaternion rotation;
    c.ShapeFrame(origin, rotation, scale);
    const btTransform pose = ToBullet(origin, rotation);
    c.bullet_->object->setWorldTransform(pose);
    // Setting the interpolation pose as well leaves no difference between old and new pose from
    // which Bullet would derive a velocity.
    c.bullet_->object->setInterpolationWorldTransform(pose);
    // Needed because the world is told not to refresh all boxes by itself; otherwise queries and
    // pairs would go on using the old place.
    c.world_->dynamics_->updateSingleAabb(c.bullet_->object.get());
    c.syncedStamp_ = Transform::poseClock();
}

// ---- bodies ---------------------------------------------------------------------------------------

namespace {
// Raised when a body enters or leaves a world. It is shared by all worlds, so a change in one also
// makes answers remembered for another look outdated.
uint64_t bodyMembershipVersion = 1;
}  // namespace

uint64_t physics_detail::BodyMembershipVersion() {
    return bodyMembershipVersion;
}

void physics_detail::BodyMembershipChanged() {
    ++bodyMembershipVersion;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.world_) return;
    // Must run before world_ is set, or BodyOn would find this very body.
    if (BodyOn(body.gameObject())) {
        Log::Error("\"{}\" already has a rigid body in the physics world; the second one is left out.",
                   body.gameObject().name());
        return;
    }
    body.world_ = this;
    physics_detail::BodyMembershipChanged();
    body.slot_ = bodies_.size();
    bodies_.push_back(&body);
    for (const auto& component : body.gameObject().components())
        if (auto* c = FastCast<Collider>(component.get()))
            if (c->world_ == this && !c->body_ && c->CanShapeBody()) {
                // Colliders that came before the body trade their own object for a place in the
                // compound. They are gathered first and the shape is built once, where calling
                // Bind for each would rebuild it every time.
                Unbind(*c);
                c->body_ = &body;
                body.members_.push_back(c);
            }
    BuildBodyShape(body);
    // Needs the finished body: colliders on child objects were fixed until now and are recreated
    // as kinematic.
    RefilterSubtree(body.gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.world_ != this) return;
    if (body.bullet_->body) {
        // Bullet's body is destroyed below, so its velocities are kept here; BuildBodyShape gives
        // them back if the body is added again.
        body.velocity_ = ToEngine(body.bullet_->body->getLinearVelocity());
        body.angularVelocity_ = ToEngine(body.bullet_->body->getAngularVelocity());
        dynamics_->removeRigidBody(body.bullet_->body.get());
    }
    std::vector<Collider*> members;
    // Empties the body's own list before the members are handed over one by one.
    members.swap(body.members_);
    // The Bullet body goes before the shape it points at, and the members' shapes last, as the
    // compound refers to them.
    body.bullet_->body.reset();
    body.bullet_->shape.reset();
    Rigidbody* last = bodies_.back();
    bodies_[body.slot_] = last;
    last->slot_ = body.slot_;
    bodies_.pop_back();
    body.world_ = nullptr;
    physics_detail::BodyMembershipChanged();
    for (Collider* c : members) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        c->bullet_->shape.reset();
        // Members stay in the world as fixed or, when they still move with something, kinematic
        // colliders.
        MakeStandalone(*c);
    }
    RefilterSubtree(body.gameObject());
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    if (body.world_ == this) BuildBodyShape(body);
}

void PhysicsWorld::BuildBodyShape(Rigidbody& body) {
    // Shape, mass and flags change while the body is out of the world; adding it back creates
    // fresh pairs. On the first build there is no body yet.
    if (body.bullet_->body && body.bullet_->body->getBroadphaseHandle())
        dynamics_->removeRigidBody(body.bullet_->body.get());
    body.bullet_->shape.reset();
    const Transform& t = body.transform();
    const Vector3 scale = t.lossyScale();
    body.builtScale_ = scale;
    body.syncedStamp_ = Transform::poseClock();
    body.syncedLayer_ = body.gameObject().layer();

    btVector3 inertia(0, 0, 0);
    // Mass 0 is Bullet's way of saying that forces do not move a body, which is what a kinematic
    // one needs.
    const btScalar mass = body.isKinematic_ ? 0 : body.mass_;
    if (body.members_.empty()) {
        // A body without colliders still falls; it touches nothing.
        body.bullet_->shape = std::make_unique<btEmptyShape>();
        // A shape without volume yields no inertia, so one is made up to let the body turn: mass 2
        // gives 0.8 on each axis, a kinematic body 0.
        inertia = btVector3(1, 1, 1) * (mass * 0.4f);
    } else {
        auto compound = std::make_unique<btCompoundShape>();
        // Child i is member i. ColliderOf and the overlap queries rely on this order to get from a
        // child to its collider.
        for (size_t i = 0; i < body.members_.size(); ++i) {
            Collider& c = *body.members_[i];
            c.BuildShape(scale, *c.bullet_);
            c.builtScale_ = scale;
            c.childIndex_ = static_cast<int>(i);
            c.bullet_->shape->setUserPointer(&c);
            // Bullet poses carry no scale, so it goes into the shape and the offset: a centre of
            // (0,1,0) at scale 2 lands at (0,2,0).
            compound->addChildShape(ToBullet(c.center_ * scale, c.ShapeAxis()), c.bullet_->shape.get());
        }
        if (mass > 0) compound->calculateLocalInertia(mass, inertia);
        body.bullet_->shape = std::move(compound);
    }

    const btTransform pose = ToBullet(t.position(), t.rotation());
    if (!body.bullet_->body) {
        // No motion state is given; poses are copied by SyncBody and WriteBackBodies instead.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.bullet_->shape.get(), inertia);
        body.bullet_->body = std::make_unique<btRigidBody>(info);
        body.bullet_->body->setLinearVelocity(ToBullet(body.velocity_));
        body.bullet_->body->setAngularVelocity(ToBullet(body.angularVelocity_));
    } else {
        // An existing body is kept, and its velocity with it. Its old shape is already gone, so
        // the new one must be set before anything else uses the body.
        body.bullet_->body->setCollisionShape(body.bullet_->shape.get());
        body.bullet_->body->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *body.bullet_->body;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setUserPointer(&body);
    rb.setUserIndex(kBodyTag);
    if (!body.members_.empty()) {
        // A Bullet body has a single friction and bounciness, so the first member's values stand
        // for the whole compound.
        rb.setFriction(body.members_[0]->friction_);
        rb.setRestitution(body.members_[0]->bounciness_);
    }
    // Applied before the body is added, because Bullet reads its flags at that moment to decide
    // how to treat it.
    body.ApplySettings();
    dynamics_->addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

// ---- the step -------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    const uint64_t clock = Transform::poseClock();
    // Any change of a transform moves the clock on, so an equal clock means nothing moved and the
    // walk over all objects is saved.
    if (clock == syncedClock_) return;
    for (Collider* c : colliders_)
        if (c->bullet_->object) SyncStandalone(*c, clock);
    for (Rigidbody* body : bodies_) SyncBody(*body, clock);
    // Stores the value read at the start, so a change made during the loops would still be noticed
    // next time.
    syncedClock_ = clock;
}

void PhysicsWorld::SyncStandalone(Collider& c, uint64_t clock) {
    if (ChainStamp(c.transform()) <= c.syncedStamp_) return;
    // A new parent may have put it under a body, or taken it away from one.
    if (!MovesAsItShould(c) || !SameScale(c.transform().lossyScale(), c.builtScale_)) {
        // A scale is built into the shape and the static flag into the object, so neither can be
        // fixed by moving it.
        Unbind(c);
        Bind(c);
    } else {
        MoveStandalone(c);
    }
    c.syncedStamp_ = clock;
}

void PhysicsWorld::SyncBody(Rigidbody& body, uint64_t clock) {
    const Transform& t = body.transform();
    // Poses written by the physics code itself stop here, because it raises syncedStamp_ right
    // after writing them.
    if (ChainStamp(t) <= body.syncedStamp_) return;
    body.syncedStamp_ = clock;
    if (!SameScale(t.lossyScale(), body.builtScale_)) {
        // Sets the pose as well, so there is nothing left to do after it.
        BuildBodyShape(body);
        return;
    }
    // A transform set by code teleports the body: no velocity comes of it.
    const btTransform pose = ToBullet(t.position(), t.rotation());
    body.bullet_->body->setWorldTransform(pose);
    body.bullet_->body->setInterpolationWorldTransform(pose);
    dynamics_->updateSingleAabb(body.bullet_->body.get());
}

// A layer change leaves no pose stamp, so the layers are compared here at each step with the ones
// last seen.
void PhysicsWorld::RefreshLayers() {
    for (Collider* c : colliders_)
        if (c->bullet_->object && c->syncedLayer_ != c->gameObject().layer()) {
            c->syncedLayer_ = c->gameObject().layer();
            Refilter(*c->bullet_->object);
        }
    for (Rigidbody* body : bodies_)
        if (body->syncedLayer_ != body->gameObject().layer()) {
            body->syncedLayer_ = body->gameObject().layer();
            Refilter(*body->bullet_->body);
        }
}

void PhysicsWorld::ApplyPendingMoves() {
    for (Rigidbody* body : bodies_) {
        if (!body->hasMovePosition_ && !body->hasMoveRotation_) continue;
        btRigidBody& rb = *body->bullet_->body;
        // Starting from the current pose lets a move without a rotation, or the reverse, keep the
        // other part.
        btTransform pose = rb.getWorldTransform();
        if (body->hasMovePosition_) pose.setOrigin(ToBullet(body->movePosition_));
        if (body->hasMoveRotation_) pose.setRotation(ToBullet(body->moveRotation_));
        // A request holds for one step; without a new one the body is not moved again.
        body->hasMovePosition_ = body->hasMoveRotation_ = false;
        rb.setWorldTransform(pose);
        // A kinematic body keeps its last pose as the start of the motion, so it gets the velocity.
        if (!rb.isKinematicObject()) rb.setInterpolationWorldTransform(pose);
        dynamics_->updateSingleAabb(&rb);
        body->transform().SetPositionAndRotation(ToEngine(pose.getOrigin()), ToEngine(pose.getRotation()));
        // Stamps the body's own write as already known. If it set the clock to 41, the stamp is 41
        // too, and the next SyncBody does not mistake it for a teleport by other code.
        body->syncedStamp_ = Transform::poseClock();
    }
}

void PhysicsWorld::WriteBackBodies() {
    for (Rigidbody* body : bodies_) {
        // Kinematic bodies are placed by code, and their transforms were brought up to date before
        // the step.
        if (body->isKinematic_) continue;
        const btTransform& pose = body->bullet_->body->getWorldTransform();
        body->transform().SetPositionAndRotation(ToEngine(pose.getOrigin()), ToEngine(pose.getRotation()));
        // Standalone colliders below the body keep their older stamps, so the next SyncTransforms
        // sees the newer one up their chain and moves them along.
        body->syncedStamp_ = Transform::poseClock();
    }
}

// The order matters: transforms set by code go in first, then requested moves start from those
// poses. Messages go out last, when the transforms already hold the new poses and the simulation
// is no longer running.
void PhysicsWorld::OnFixedStep() {
    SyncTransforms();
    RefreshLayers();
    ApplyPendingMoves();
    // Taken before the solver runs, since contacts change the velocity during the step.
    for (Rigidbody* body : bodies_) body->stepVelocity_ = ToEngine(body->bullet_->body->getLinearVelocity());
    const float step = Runtime::Current().time().fixedDeltaTime;
    // With 0 substeps Bullet neither accumulates time nor interpolates: a step of 0.02 is
    // simulated as exactly one step of 0.02.
    dynamics_->stepSimulation(step, 0, step);
    ++stepCount_;
    WriteBackBodies();
    contacts_.Collect(*dispatcher_);
    contacts_.Dispatch();
}

}  // namespace engine
