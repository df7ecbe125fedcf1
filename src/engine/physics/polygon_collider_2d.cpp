/*
 * Keeps the points as given next to the Polygon2D built from them, and answers bounds and circle
 * tests from the built polygon. Both tests report nothing while that polygon is empty.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::span<const Vector2> points) {
    points_.assign(points.begin(), points.end());
    polygon_ = Polygon2D(gameObject().name(), points_);
    ShapeChanged();
}

// When it returns false, min and max are left as they were.
bool PolygonCollider2D::LocalBounds(Vector2& min, Vector2& max) const {
    if (polygon_.empty()) return false;
    const std::vector<Vector2>& corners = polygon_.vertices();
    min = max = corners.front();
    for (const Vector2& corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    return true;
}

bool PolygonCollider2D::LocalOverlapsCircle(const Vector2& center, float radius) const {
    return !polygon_.empty() && polygon_.OverlapsCircle(center, radius);
}

}  // namespace engine
