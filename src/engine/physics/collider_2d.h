#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld2D;

// Base of the ground-plane shapes (circles and polygons) that the ground-plane queries find, such
// as the footprints of streamed areas. A shape is in the ground-plane world while it is enabled on
// an active object; it is on its object's layer, read at each query, so a layer change applies at
// once.
//
// Placement: the shape's own points are relative to its object's ground-plane position, which is the
// object's world position taken as (x, y), the second coordinate being the object's height. The
// object's rotation and scale do not turn or scale the shape. A shape follows its object when the
// object moves.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    int layer() const;
    Vector2 groundPosition() const;  // (world x, world y) of the object: where the shape's origin lies

    // State.
    bool isInWorld() const { return world_ != nullptr; }
    // Order of first entry into the world, from 1 (0 before); queries list their finds in this order.
    uint32_t registrationOrder() const { return order_; }

    // Geometry in world ground-plane coordinates, from the current transform. Touching counts. False
    // for a shape that holds nothing (a polygon that was refused).
    bool OverlapsCircle(const Vector2& center, float radius) const;

protected:
    Collider2D() = default;
    void ShapeChanged();  // a subclass dimension changed: the world re-files the shape

    // The subclass's shape, relative to the ground-plane position.
    virtual bool LocalBounds(Vector2& min, Vector2& max) const = 0;  // false: nothing to find
    virtual bool LocalOverlapsCircle(const Vector2& center, float radius) const = 0;

private:
    friend class PhysicsWorld2D;

    void OnEnable() override;
    void OnDisable() override;

    // Membership, managed by PhysicsWorld2D.
    PhysicsWorld2D* world_ = nullptr;  // set while in the world
    int proxy_ = -1;                   // broadphase entry; -1 while the shape holds nothing
    size_t slot_ = 0;                  // index in the world's list
    uint32_t order_ = 0;
    uint64_t syncedStamp_ = 0;  // transform clock value the broadphase box was last taken at
};

}  // namespace engine
