#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// What a query past either end of a path does: hold the end point, or wrap round to the other end.
enum class EndOfPath { Stop, Loop };

// A chain of cubic Bezier segments, in its own space (a PathComponent places it in the world). The
// curve is sampled into vertices once, when it is made; every query walks those vertices, so the
// distance along the path is the length of the polyline, in the path's own units.
//
// Points are laid out anchor, handle, handle, anchor, handle, handle, anchor...: 3n + 1 points make n
// segments. Fewer than four points make a path of no length at its first point (or at the origin
// when there are none); points past the last whole segment are ignored.
class BezierPath {
public:
    static constexpr int kSamplesPerSegment = 16;

    BezierPath() : BezierPath(std::vector<Vector3>{}) {}
    explicit BezierPath(std::vector<Vector3> controlPoints);
    // Straight segments through the points (handles at the thirds), for paths built in code. A closed
    // path runs on from the last point back to the first.
    static BezierPath Through(const std::vector<Vector3>& points, bool closed = false);
    // A path whose vertices are given as they are, not sampled from a curve (a vertex list authored
    // point by point). A closed path gets a last vertex on its first, so its closing span has a length.
    static BezierPath FromVertices(std::vector<Vector3> vertices, bool closed = false);

    // ---- Queries ----------------------------------------------------------------------------------
    float length() const { return _cumulative.back(); }
    bool isClosedLoop() const { return _closed; }  // its last vertex lies on its first
    const std::vector<Vector3>& controlPoints() const { return _controlPoints; }
    int numPoints() const { return static_cast<int>(_vertices.size()); }  // sampled vertices, ends included
    const Vector3& GetPoint(int index) const;                             // clamped into the vertex list
    float GetCumulativeLength(int index) const;  // from the start to a vertex; index clamped as GetPoint
    Vector3 GetPointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    Vector3 GetPointAtTime(float fraction, EndOfPath end = EndOfPath::Loop) const;          // of the length
    Vector3 GetDirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;  // unit
    // Facing along the direction there, its up as near world up as the direction allows.
    Quaternion GetRotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    // The distance along the path of its point nearest to `point` (in the path's space), in
    // [0, length]; on a tie the earlier stretch wins.
    float GetClosestDistanceAlongPath(const Vector3& point) const;

private:
    // The vertex index before `distance` (already brought into range) and the fraction to the next.
    void Locate(float distance, int& index, float& fraction) const;
    float Wrap(float distance, EndOfPath end) const;

    std::vector<Vector3> _controlPoints;
    std::vector<Vector3> _vertices;  // never empty
    std::vector<float> _cumulative;  // distance from the start to each vertex; never empty
    bool _closed = false;
};

}  // namespace engine
