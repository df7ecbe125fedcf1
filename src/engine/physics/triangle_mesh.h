#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Triangles for a mesh collider, in the object's local space (metres, before the object's scale).
// Three indices per triangle. Bad triangles (an index out of range, a vertex that is not a finite
// number, no area) are dropped with a logged error, so a mesh always holds usable triangles only.
class TriangleMesh {
public:
    TriangleMesh(std::string name, std::vector<Vector3> vertices, std::vector<int> indices);

    static std::shared_ptr<const TriangleMesh> Create(std::string name, std::vector<Vector3> vertices,
                                                      std::vector<int> indices) {
        return std::make_shared<const TriangleMesh>(std::move(name), std::move(vertices), std::move(indices));
    }

    const std::string& name() const { return name_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    bool empty() const { return indices_.empty(); }

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;  // kept triangles only
};

}  // namespace engine
