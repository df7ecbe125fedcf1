/*
 * Turns control points or ready-made vertices into a polyline with a running length for each
 * vertex, and answers queries from those two parallel arrays. A distance query passes through
 * Wrap, which brings the distance into range, then Locate, which finds the span and the fraction
 * along it, and then works from neighbouring vertices. The arrays must stay equal in size and hold
 * at least one entry, since front(), back() and the index clamps rely on it.
 */
#include "engine/core/bezier_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The Bernstein weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Vector3 Cubic(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

}  // namespace

BezierPath::BezierPath(std::vector<Vector3> controlPoints) : _controlPoints(std::move(controlPoints)) {
    _vertices.push_back(_controlPoints.empty() ? Vector3(0, 0, 0) : _controlPoints.front());
    _cumulative.push_back(0);
    // Neighbouring segments share an anchor, so 7 points give (7 - 1) / 3 = 2 segments, and 9
    // points also give 2. Testing the size first keeps the unsigned subtraction from wrapping on
    // an empty list.
    const size_t segments = _controlPoints.size() < 4 ? 0 : (_controlPoints.size() - 1) / 3;
    _vertices.reserve(segments * kSamplesPerSegment + 1);
    _cumulative.reserve(segments * kSamplesPerSegment + 1);
    for (size_t s = 0; s < segments; ++s) {
        const Vector3* p = &_controlPoints[s * 3];
        // Starts at 1 because t = 0 is the vertex already stored last; the final step has t = 1
        // and lands exactly on the anchor.
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            const Vector3 next = Cubic(p[0], p[1], p[2], p[3], static_cast<float>(i) / kSamplesPerSegment);
            _cumulative.push_back(_cumulative.back() + glm::distance(_vertices.back(), next));
            _vertices.push_back(next);
        }
    }
}

BezierPath BezierPath::Through(const std::vector<Vector3>& points, bool closed) {
    std::vector<Vector3> controls;
    // Too few points for a segment: the result has a single vertex and stays open even when a
    // closed path was asked for.
    if (points.size() < 2) return BezierPath(points);
    std::vector<Vector3> through = points;
    if (closed) through.push_back(points.front());
    controls.reserve(through.size() * 3);
    controls.push_back(through.front());
    for (size_t i = 1; i < through.size(); ++i) {
        // Handles at the thirds make the cubic run straight at an even speed, so the samples are
        // equally spaced: from 0 to 3 the handles sit at 1 and 2.
        const Vector3 step = (through[i] - through[i - 1]) / 3.0f;
        controls.push_back(through[i - 1] + step);
        controls.push_back(through[i] - step);
        controls.push_back(through[i]);
    }
    BezierPath path(std::move(controls));
    path._closed = closed;
    return path;
}

BezierPath BezierPath::FromVertices(std::vector<Vector3> vertices, bool closed) {
    BezierPath path;
    if (vertices.empty()) return path;
    if (closed && vertices.size() > 1 && vertices.back() != vertices.front())
        vertices.push_back(vertices.front());
    // Copied after the closing vertex is added, so controlPoints() includes it; the list itself is
    // moved away only once the lengths have been measured.
    path._controlPoints = vertices;
    path._cumulative.assign(1, 0);
    path._cumulative.reserve(vertices.size());
    for (size_t i = 1; i < vertices.size(); ++i)
        path._cumulative.push_back(path._cumulative.back() + glm::distance(vertices[i - 1], vertices[i]));
    path._vertices = std::move(vertices);
    path._closed = closed;
    return path;
}

const Vector3& BezierPath::GetPoint(int index) const {
    return _vertices[static_cast<size_t>(std::clamp(index, 0, numPoints() - 1))];
}

float BezierPath::GetCumulativeLength(int index) const {
    return _cumulative[static_cast<size_t>(std::clamp(index, 0, numPoints() - 1))];
}

float BezierPath::Wrap(float distance, EndOfPath end) const {
    const float total = length();
    // A zero length would make fmod return NaN, as would an infinite distance, so both give the
    // start, whichever end mode is set.
    if (total <= 0 || !std::isfinite(distance)) return 0;
    if (end == EndOfPath::Stop) return std::clamp(distance, 0.0f, total);
    const float wrapped = std::fmod(distance, total);
    // fmod keeps the sign of its first argument: on a path of length 10, a distance of -3 stays -3
    // and becomes 7 here.
    return wrapped < 0 ? wrapped + total : wrapped;
}

void BezierPath::Locate(float distance, int& index, float& fraction) const {
    // The last vertex at or before the distance; a distance at the very end stays on the last span.
    const auto after = std::upper_bound(_cumulative.begin(), _cumulative.end(), distance);
    // With lengths 0, 4, 10, a distance of 4 gives index 1, the span it starts. A distance of 10
    // would give 2, which is clamped back to 1, and the fraction then comes out as 1.
    index = std::clamp(static_cast<int>(after - _cumulative.begin()) - 1, 0, std::max(numPoints() - 2, 0));
    if (numPoints() < 2) {
        fraction = 0;
        return;
    }
    const float span = _cumulative[static_cast<size_t>(index) + 1] - _cumulative[static_cast<size_t>(index)];
    fraction =
        span > 0 ? std::clamp((distance - _cumulative[static_cast<size_t>(index)]) / span, 0.0f, 1.0f) : 0;
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPath end) const {
    int index = 0;
    float fraction = 0;
    Locate(Wrap(distance, end), index, fraction);
    if (numPoints() < 2) return _vertices.front();
    return glm::mix(GetPoint(index), GetPoint(index + 1), fraction);
}

// Under Loop a fraction of 1 is a whole lap and wraps to the start; Stop is needed to reach the
// last vertex.
Vector3 BezierPath::GetPointAtTime(float fraction, EndOfPath end) const {
    return GetPointAtDistance(fraction * length(), end);
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndOfPath end) const {
    int index = 0;
    float fraction = 0;
    Locate(Wrap(distance, end), index, fraction);
    if (numPoints() < 2) return math::Forward();
    // A span of no length (a repeated vertex) has no direction of its own: the next span with a
    // length gives it, or, at the end of the path, the last one before.
    for (int i = index; i < numPoints() - 1; ++i)
        if (const Vector3 delta = GetPoint(i + 1) - GetPoint(i); glm::length(delta) > 0)
            return glm::normalize(delta);
    for (int i = index - 1; i >= 0; --i)
        if (const Vector3 delta = GetPoint(i + 1) - GetPoint(i); glm::length(delta) > 0)
            return glm::normalize(delta);
    // Reached only when every span has zero length, as the two loops together cover them all.
    return math::Forward();
}

Quaternion BezierPath::GetRotationAtDistance(float distance, EndOfPath end) const {
    return math::LookRotation(GetDirectionAtDistance(distance, end));
}

// Projects the point onto each span in turn and keeps the nearest hit, so the cost grows with the
// vertex count.
float BezierPath::GetClosestDistanceAlongPath(const Vector3& point) const {
    float best = 0;
    float bestSquared = glm::dot(point - _vertices.front(), point - _vertices.front());
    for (int i = 0; i + 1 < numPoints(); ++i) {
        const Vector3& a = GetPoint(i);
        const Vector3 span = GetPoint(i + 1) - a;
        const float spanSquared = glm::dot(span, span);
        // The clamp keeps the projection within the span. For a span from (0,0,0) to (4,0,0) and
        // the point (3,2,0), t is 12 / 16 = 0.75.
        const float t = spanSquared > 0 ? std::clamp(glm::dot(point - a, span) / spanSquared, 0.0f, 1.0f) : 0;
        const Vector3 nearest = a + span * t;
        const float squared = glm::dot(point - nearest, point - nearest);
        // Strictly less, so a point on the seam of a closed path gives 0 and not the full length.
        if (squared < bestSquared) {
            bestSquared = squared;
            best = _cumulative[static_cast<size_t>(i)] +
                   t * (_cumulative[static_cast<size_t>(i) + 1] - _cumulative[static_cast<size_t>(i)]);
        }
    }
    return best;
}

}  // namespace engine
