/*
 * Turns an outline into convex Box2D shapes and answers point and circle tests with them. The
 * constructor welds close vertices, then Build drops straight ones, refuses crossing or flat
 * outlines, turns the ring anticlockwise and stores it as one piece or hands it to Triangulate.
 * The order matters, since the later steps rely on a simple, anticlockwise ring. When a step
 * fails, the vertices are cleared and pieces_ stays null, which both tests read as finding
 * nothing.
 */
#include "engine/physics/polygon_2d.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr float kWeld = 0.01f;     // metres; closer vertices are one
constexpr float kMinArea = 1e-6f;  // square metres; thinner triangles add nothing
constexpr int kMaxPiece = b2_maxPolygonVertices;

float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}
// Positive for a left turn at b, negative for a right turn, and twice the signed area of the
// triangle. For (0,0), (1,0), (1,1) it is 1, for an area of 0.5.
float Corner(const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(b - a, c - b);
}

bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    // Each value tells on which side of the other segment's line an end lies; opposite signs for
    // both pairs mean a proper crossing.
    const float d1 = Corner(c, d, a), d2 = Corner(c, d, b), d3 = Corner(a, b, c), d4 = Corner(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](const Vector2& p, const Vector2& q, const Vector2& r) {  // r on pq, collinear
        return std::fmin(p.x, q.x) <= r.x && r.x <= std::fmax(p.x, q.x) && std::fmin(p.y, q.y) <= r.y &&
               r.y <= std::fmax(p.y, q.y);
    };
    // A zero puts an end on the other line, and the box check tells whether it is within the
    // segment. Against (0,0)-(2,0), the point (1,0) touches and (3,0) does not.
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
           (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
}

// Needs a, b, c anticlockwise; points on an edge count as inside.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Corner(a, b, p) >= 0 && Corner(b, c, p) >= 0 && Corner(c, a, p) >= 0;
}

b2PolygonShape Piece(const Vector2* points, int count) {
    b2Vec2 vertices[kMaxPiece];
    for (int i = 0; i < count; ++i) vertices[i].Set(points[i].x, points[i].y);
    b2PolygonShape shape;
    shape.Set(vertices, count);
    shape.m_radius = 0;  // Box2D's default skin would make the polygon 1 cm larger
    return shape;
}

}  // namespace

// Defined here so that the header needs no Box2D types.
struct Polygon2D::Pieces {
    std::vector<b2PolygonShape> shapes;
};

Polygon2D::Polygon2D(std::string name, std::span<const Vector2> vertices) : name_(std::move(name)) {
    for (const Vector2& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            Log::Error("Polygon \"{}\" has a vertex that is not a finite point; it is left empty.", name_);
            vertices_.clear();
            return;
        }
        // Measured from the last vertex kept, not the last one given: of x = 0, 0.006 and 0.012
        // the second is dropped and the third stays.
        if (vertices_.empty() || glm::length(v - vertices_.back()) >= kWeld) vertices_.push_back(v);
    }
    // The ring closes on itself, so an outline that repeats its first point at the end loses the
    // repeat.
    while (vertices_.size() > 1 && glm::length(vertices_.front() - vertices_.back()) < kWeld)
        vertices_.pop_back();
    auto pieces = std::make_shared<Pieces>();
    if (!Build(*pieces)) {
        vertices_.clear();
        return;
    }
    pieces_ = std::move(pieces);
}

int Polygon2D::pieceCount() const {
    return pieces_ ? static_cast<int>(pieces_->shapes.size()) : 0;
}

bool Polygon2D::Build(Pieces& pieces) {
    // Drop vertices on a straight line through their neighbours.
    for (size_t i = 0; vertices_.size() >= 3 && i < vertices_.size();) {
        const size_t n = vertices_.size();
        const Vector2& a = vertices_[(i + n - 1) % n];
        const Vector2& c = vertices_[(i + 1) % n];
        // After an erase i stays put, because the next vertex has moved into its place.
        if (std::fabs(Corner(a, vertices_[i], c)) < 1e-7f * std::fmax(1.0f, glm::length(c - a)))
            vertices_.erase(vertices_.begin() + static_cast<long>(i));
        else
            ++i;
    }
    const size_t n = vertices_.size();
    if (n < 3) {
        Log::Error("Polygon \"{}\" needs at least three distinct corners; it is left empty.", name_);
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            // Touching counts as crossing, so an outline that meets itself at a point is refused
            // too.
            if (SegmentsCross(vertices_[i], vertices_[(i + 1) % n], vertices_[j], vertices_[(j + 1) % n])) {
                Log::Error("Polygon \"{}\" has edges that cross; it is left empty.", name_);
                return false;
            }
        }
    float area = 0;
    // Shoelace sum, positive for an anticlockwise ring. The square (0,0), (2,0), (2,2), (0,2) sums
    // to 8, an area of 4.
    for (size_t i = 0; i < n; ++i) area += Cross(vertices_[i], vertices_[(i + 1) % n]);
    area *= 0.5f;
    if (std::fabs(area) < kMinArea) {
        Log::Error("Polygon \"{}\" has no area; it is left empty.", name_);
        return false;
    }
    // From here on a left turn means a convex corner, which the convexity test and Triangulate
    // rely on.
    if (area < 0) std::reverse(vertices_.begin(), vertices_.end());
    min_ = max_ = vertices_[0];
    for (const Vector2& v : vertices_) {
        min_ = glm::min(min_, v);
        max_ = glm::max(max_, v);
    }
    bool convex = true;
    // Left turns alone do not prove convexity, as a five-pointed star drawn in one stroke has them
    // too; the crossing check above rules that out.
    for (size_t i = 0; i < n && convex; ++i)
        convex = Corner(vertices_[i], vertices_[(i + 1) % n], vertices_[(i + 2) % n]) > 0;
    if (convex && static_cast<int>(n) <= kMaxPiece) {
        pieces.shapes.push_back(Piece(vertices_.data(), static_cast<int>(n)));
        return true;
    }
    return Triangulate(pieces);
}

// Ear clipping: cut off a convex corner whose triangle holds no other corner, until three remain.
bool Polygon2D::Triangulate(Pieces& pieces) {
    // Holds indices, so cutting corners off leaves vertices_ whole.
    std::vector<size_t> ring(vertices_.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    while (ring.size() >= 3) {
        bool cut = false;
        const size_t n = ring.size();
        for (size_t i = 0; i < n && !cut; ++i) {
            const Vector2& a = vertices_[ring[(i + n - 1) % n]];
            const Vector2& b = vertices_[ring[i]];
            const Vector2& c = vertices_[ring[(i + 1) % n]];
            const float twiceArea = Corner(a, b, c);
            // A reflex or flat corner is no ear. The last three corners skip this test and the
            // next, as nothing else is left to cut.
            if (twiceArea <= 0 && n > 3) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty && n > 3; ++k) {
                const size_t v = ring[k];
                if (v == ring[(i + n - 1) % n] || v == ring[i] || v == ring[(i + 1) % n]) continue;
                empty = !InTriangle(vertices_[v], a, b, c);
            }
            if (!empty) continue;
            // A sliver gets no shape, but its corner still leaves the ring so that the cutting can
            // go on.
            if (twiceArea * 0.5f >= kMinArea) {
                const Vector2 triangle[3] = {a, b, c};
                pieces.shapes.push_back(Piece(triangle, 3));
            }
            ring.erase(ring.begin() + static_cast<long>(i));
            cut = true;
        }
        // A full pass without an ear would repeat forever, so it ends the build.
        if (!cut) {
            Log::Error("Polygon \"{}\" could not be cut into triangles; it is left empty.", name_);
            return false;
        }
        if (ring.size() < 3) break;
    }
    return !pieces.shapes.empty();
}

bool Polygon2D::ContainsPoint(const Vector2& point) const {
    if (!pieces_) return false;
    if (point.x < min_.x || point.y < min_.y || point.x > max_.x || point.y > max_.y) return false;
    b2Transform identity;
    identity.SetIdentity();
    const b2Vec2 p(point.x, point.y);
    for (const b2PolygonShape& piece : pieces_->shapes)
        if (piece.TestPoint(identity, p)) return true;
    return false;
}

bool Polygon2D::OverlapsCircle(const Vector2& center, float radius) const {
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) {
        Log::Error(
            "Polygon \"{}\": a circle test needs a finite centre and a positive radius; it finds no overlap.",
            name_);
        return false;
    }
    if (!pieces_) return false;
    // Compares the circle's own box with the polygon's. With radius 1, a centre at x = -1.5
    // reaches only -0.5 and misses a polygon that starts at 0.
    if (center.x + radius < min_.x || center.y + radius < min_.y || center.x - radius > max_.x ||
        center.y - radius > max_.y)
        return false;
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p.Set(center.x, center.y);
    b2Transform identity;
    identity.SetIdentity();
    for (const b2PolygonShape& piece : pieces_->shapes)
        if (b2TestOverlap(&piece, 0, &circle, 0, identity, identity)) return true;
    return false;
}

}  // namespace engine
