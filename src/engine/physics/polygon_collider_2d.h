#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/polygon_2d.h"

namespace engine {

// A simple polygon on the ground plane, convex or not, in either winding, its points relative to the
// object's ground-plane position (see Collider2D for the placement). A polygon that Polygon2D refuses
// (fewer than three distinct corners, crossing edges, no area, a point that is not finite) is logged
// and finds nothing until good points are set. Holds nothing until points are set.
class PolygonCollider2D : public Collider2D {
public:
    void SetPoints(std::span<const Vector2> points);
    const std::vector<Vector2>& points() const { return points_; }  // as given, in the order given
    const Polygon2D& polygon() const { return polygon_; }           // as built

private:
    bool LocalBounds(Vector2& min, Vector2& max) const override;
    bool LocalOverlapsCircle(const Vector2& center, float radius) const override;

    std::vector<Vector2> points_;
    Polygon2D polygon_;
};

}  // namespace engine
