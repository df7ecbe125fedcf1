#pragma once

#include <utility>

#include "engine/core/bezier_path.h"
#include "engine/scene/component.h"

namespace engine {

// A Bezier path placed in the world by its object: the path's points are in the object's local
// space, so the path moves, turns and scales with it (a path on a character goes where he goes).
class PathComponent : public Component {
public:
    const BezierPath& path() const { return path_; }
    void SetPath(BezierPath path) { path_ = std::move(path); }

    // World-space forms of the path's queries; distances and lengths stay in the path's own units,
    // which the object's scale does not change.
    int numPoints() const { return path_.numPoints(); }
    float length() const { return path_.length(); }
    bool isClosedLoop() const { return path_.isClosedLoop(); }
    float GetCumulativeLength(int index) const { return path_.GetCumulativeLength(index); }
    Vector3 GetPoint(int index) const;  // a vertex, index clamped into the list
    Vector3 GetPointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    Vector3 GetPointAtTime(float fraction, EndOfPath end = EndOfPath::Loop) const;
    Vector3 GetDirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;  // unit
    Quaternion GetRotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    // Of the path point nearest a world position. Trap: nearness is judged in the path's own space,
    // which matches the world's unless the object is scaled unevenly.
    float GetClosestDistanceAlongPath(const Vector3& position) const;

private:
    BezierPath path_;
};

}  // namespace engine
