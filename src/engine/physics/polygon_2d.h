#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A simple polygon on the ground plane, convex or not, in either winding (metres), for footprint
// tests: does it contain a point, does a circle overlap it. The edges are part of the polygon.
//
// It is cut into convex pieces that Box2D tests (a convex polygon of up to 8 vertices is one piece,
// any other is cut into triangles). Vertices closer than 1 cm to the previous one and vertices on
// a straight line through their neighbours are dropped. A polygon with fewer than three vertices
// left, a vertex that is not finite, crossing edges or no area is logged and stays empty: it
// contains nothing and overlaps nothing.
class Polygon2D {
public:
    Polygon2D() = default;
    Polygon2D(std::string name, std::span<const Vector2> vertices);

    const std::string& name() const { return name_; }
    bool empty() const { return pieceCount() == 0; }
    const std::vector<Vector2>& vertices() const { return vertices_; }  // kept vertices, anticlockwise
    int pieceCount() const;

    bool ContainsPoint(const Vector2& point) const;
    // Touching counts. The radius must be positive: a bad one is logged and overlaps nothing.
    bool OverlapsCircle(const Vector2& center, float radius) const;

private:
    struct Pieces;  // the convex pieces as Box2D shapes

    bool Build(Pieces& pieces);
    bool Triangulate(Pieces& pieces);

    std::string name_;
    std::vector<Vector2> vertices_;
    std::shared_ptr<const Pieces> pieces_;  // null when empty; never changed, so copies share it
    Vector2 min_{0, 0}, max_{0, 0};         // box around the vertices
};

}  // namespace engine
