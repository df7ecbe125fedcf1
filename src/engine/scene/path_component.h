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

    // World-space forms of the path's queries; distances stay in the path's own units.
    Vector3 GetPointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    Vector3 GetPointAtTime(float fraction, EndOfPath end = EndOfPath::Loop) const;
    Vector3 GetDirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;  // unit

private:
    BezierPath path_;
};

}  // namespace engine
