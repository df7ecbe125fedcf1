/*
 * Filters an index list once, at construction, so that later readers get only triangles with valid
 * corners and some area. The vertices are all kept, even unused or non-finite ones, so the
 * surviving indices need no renumbering.
 */
#include "engine/physics/triangle_mesh.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

TriangleMesh::TriangleMesh(std::string name, std::vector<Vector3> vertices, std::vector<int> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)) {
    if (indices.size() % 3 != 0)
        Log::Error(
            "Mesh \"{}\" has {} indices, not a multiple of 3; the last incomplete triangle is dropped.",
            name_, indices.size());
    const int count = static_cast<int>(vertices_.size());
    int dropped = 0;
    indices_.reserve(indices.size() - indices.size() % 3);
    // Stops before an incomplete tail: with 7 indices, t takes 0 and 3 only.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        bool ok = a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count;
        // Relies on the range test before it: && stops at a bad index, so vertices_ is never read
        // out of bounds.
        ok = ok && Finite(vertices_[a]) && Finite(vertices_[b]) && Finite(vertices_[c]);
        // The cross product's length is twice the triangle's area; repeated or collinear corners
        // give about zero.
        ok = ok && glm::length(glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a])) > 1e-10f;
        if (!ok) {
            ++dropped;
            continue;
        }
        indices_.insert(indices_.end(), {a, b, c});
    }
    if (dropped > 0)
        Log::Error(
            "Mesh \"{}\": {} triangles with a bad index, a vertex that is not a finite number or no area "
            "were dropped.",
            name_, dropped);
}

}  // namespace engine
