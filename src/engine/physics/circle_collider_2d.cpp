/*
 * Keeps a circle around the shape's origin and answers the base class's box and overlap calls from
 * its radius alone.
 */
#include "engine/physics/circle_collider_2d.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Error(
            "CircleCollider2D on \"{}\": the radius must be positive and finite; it is left unchanged.",
            gameObject().name());
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

bool CircleCollider2D::LocalBounds(Vector2& min, Vector2& max) const {
    min = Vector2(-radius_);
    max = Vector2(radius_);
    return true;
}

bool CircleCollider2D::LocalOverlapsCircle(const Vector2& center, float radius) const {
    // With radii 0.5 and 1.5 a centre 2 away still counts, as 4 <= 4.
    const float reach = radius_ + radius;
    return glm::dot(center, center) <= reach * reach;
}

}  // namespace engine
