/*
 * Keeps a bounding box for each shape that has one in a Box2D dynamic tree and answers circle
 * queries in two passes: the tree proposes shapes by box, then the layer mask and an exact test
 * thin them out. Movement is picked up lazily, since each query first syncs the boxes whose
 * objects moved. A collider carries its own list slot, tree proxy and stamp, and these must stay
 * in step with the list and the tree.
 */
#include "engine/physics/detail/physics_world_2d.h"

#include <algorithm>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Newest pose stamp along the parent chain: a placement is stale when this passed its copy.
uint64_t ChainStamp(const Transform& transform) {
    uint64_t stamp = 0;
    // A shape stamped 5 under a parent stamped 9 yields 9, so moving only the parent still makes
    // the child's box stale.
    for (const Transform* t = &transform; t; t = t->parent()) stamp = std::max(stamp, t->poseStamp());
    return stamp;
}

b2AABB WorldBox(const Collider2D& collider, const Vector2& min, const Vector2& max) {
    const Vector2 at = collider.groundPosition();
    b2AABB box;
    box.lowerBound.Set(at.x + min.x, at.y + min.y);
    box.upperBound.Set(at.x + max.x, at.y + max.y);
    return box;
}

// Collects the tree's candidates; the exact test comes after, outside the tree walk.
struct Candidates {
    const b2DynamicTree* tree;
    std::vector<Collider2D*>* out;
    bool QueryCallback(int32 proxy) {
        out->push_back(static_cast<Collider2D*>(tree->GetUserData(proxy)));
        return true;
    }
};

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() {
    colliders_.reserve(64);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Shapes normally leave in their disable hooks, which the runtime runs before its services go.
    for (Collider2D* collider : colliders_) collider->world_ = nullptr;
}

void PhysicsWorld2D::Add(Collider2D& collider) {
    if (collider.world_) return;
    collider.world_ = this;
    collider.slot_ = colliders_.size();
    // Zero means not numbered yet. A shape added again keeps its number, and so its place in query
    // results.
    if (collider.order_ == 0) collider.order_ = ++nextOrder_;
    colliders_.push_back(&collider);
    File(collider);
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    if (collider.world_ != this) return;
    Unfile(collider);
    Collider2D* last = colliders_.back();
    // The last shape fills the hole: removing slot 1 of 4 moves slot 3 to slot 1. Its slot_ must
    // follow, or its own removal would hit the wrong entry.
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.world_ = nullptr;
}

void PhysicsWorld2D::Refile(Collider2D& collider) {
    if (collider.world_ != this) return;
    Unfile(collider);
    File(collider);
}

void PhysicsWorld2D::File(Collider2D& collider) {
    // The box below is built from the current pose, so the next sync can skip this shape until
    // something in its chain moves.
    collider.syncedStamp_ = Transform::poseClock();
    Vector2 min, max;
    if (!collider.LocalBounds(min, max)) return;  // holds nothing: nothing to find
    collider.proxy_ = tree_.CreateProxy(WorldBox(collider, min, max), &collider);
}

void PhysicsWorld2D::Unfile(Collider2D& collider) {
    if (collider.proxy_ < 0) return;
    tree_.DestroyProxy(collider.proxy_);
    collider.proxy_ = -1;
}

void PhysicsWorld2D::SyncTransforms() {
    const uint64_t clock = Transform::poseClock();
    if (clock == syncedClock_) return;
    for (Collider2D* collider : colliders_) {
        if (ChainStamp(collider->transform()) <= collider->syncedStamp_) continue;
        collider->syncedStamp_ = clock;
        Vector2 min, max;
        // Sync only moves existing proxies; a shape filed without bounds enters the tree through
        // Refile.
        if (collider->proxy_ < 0 || !collider->LocalBounds(min, max)) continue;
        // No predicted motion: shapes are placed, not simulated, and a teleport would swell the box.
        tree_.MoveProxy(collider->proxy_, WorldBox(*collider, min, max), b2Vec2(0, 0));
    }
    syncedClock_ = clock;
}

int PhysicsWorld2D::OverlapCircleAll(const Vector2& center, float radius, std::vector<Collider2D*>& results,
                                     int layerMask) {
    results.clear();
    SyncTransforms();
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    Candidates candidates{&tree_, &results};
    // Box2D pads its stored boxes, so near misses turn up here too.
    tree_.Query(&candidates, box);
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    std::erase_if(results, [&](const Collider2D* c) {
        return (mask & PhysicsLayers::Bit(c->layer())) == 0 || !c->OverlapsCircle(center, radius);
    });
    // Tree order depends on how the boxes were inserted and moved; sorting by registration makes
    // results repeatable.
    std::sort(results.begin(), results.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->registrationOrder() < b->registrationOrder();
    });
    return static_cast<int>(results.size());
}

}  // namespace engine
