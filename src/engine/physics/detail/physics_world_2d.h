#pragma once

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/runtime/runtime.h"

namespace engine {

class Collider2D;

// The ground-plane world of one runtime: every Collider2D that is in the world, filed by its box in
// a Box2D dynamic tree. Nothing is simulated; it answers queries only. A runtime service, made with
// the runtime, so a fresh runtime has an empty world.
class PhysicsWorld2D final : public Service {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // Membership, called by the enable hooks and shape setters of the shapes.
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Refile(Collider2D& collider);                                        // its shape changed
    const std::vector<Collider2D*>& colliders() const { return colliders_; }  // in the world, any order

    // See Physics2D::OverlapCircleAll; the arguments are checked there.
    int OverlapCircleAll(const Vector2& center, float radius, std::vector<Collider2D*>& results,
                         int layerMask);

private:
    void SyncTransforms();  // re-files the shapes whose objects moved
    void File(Collider2D& collider);
    void Unfile(Collider2D& collider);

    b2DynamicTree tree_;
    std::vector<Collider2D*> colliders_;
    uint64_t syncedClock_ = ~0ull;  // transform clock at the last full sync; ~0: never
    uint32_t nextOrder_ = 0;
};

}  // namespace engine
