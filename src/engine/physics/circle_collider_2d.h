#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

// A circle on the ground plane around its object's ground-plane position (see Collider2D).
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }  // metres
    void SetRadius(float radius);             // positive and finite; a bad radius is logged and refused

private:
    bool LocalBounds(Vector2& min, Vector2& max) const override;
    bool LocalOverlapsCircle(const Vector2& center, float radius) const override;

    float radius_ = 0.5f;
};

}  // namespace engine
