/*
 * Guards and derives the per-vertex data of a mesh. The setters check each list against the
 * current vertices and leave the old data in place on a mismatch, so vertices must be set first.
 * Normals are computed only on request, from the stored triangles.
 */
#include "engine/render/mesh_filter.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void Mesh::SetColors(const std::vector<Color>& colors) {
    // An empty list passes and removes the colours.
    if (!colors.empty() && colors.size() != vertices_.size()) {
        Log::Error("Mesh vertex colours: {} colours given for {} vertices; the colours are left unchanged.",
                   colors.size(), vertices_.size());
        return;
    }
    colors_ = colors;  // same length as before: no allocation
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Log::Error("Mesh texture coordinates: {} given for {} vertices; they are left unchanged.", uv.size(),
                   vertices_.size());
        return;
    }
    uv_ = std::move(uv);
}

void Mesh::RecalculateNormals() {
    // Starts each vertex from zero, so repeated calls do not add up.
    normals_.assign(vertices_.size(), Vector3{0, 0, 0});
    for (size_t k = 0; k + 2 < triangles_.size(); k += 3) {
        // The indices need no check here: SetTriangles admitted only those in range, and
        // SetVertices clears the triangles.
        const auto a = static_cast<size_t>(triangles_[k]);
        const auto b = static_cast<size_t>(triangles_[k + 1]);
        const auto c = static_cast<size_t>(triangles_[k + 2]);
        // Unnormalised, so larger faces weigh more.
        const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& normal : normals_) {
        const float length = glm::length(normal);
        // Avoids dividing by zero for a vertex with no face or whose faces cancel out.
        normal = length > 1e-12f ? normal / length : Vector3{0, 0, 0};
    }
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    const int count = vertexCount();
    const bool inRange = std::all_of(triangles.begin(), triangles.end(),
                                     [count](int index) { return index >= 0 && index < count; });
    // With 4 vertices, {0, 1, 4} is refused for its index and {0, 1} for its length; an empty list
    // passes and clears the triangles.
    if (triangles.size() % 3 != 0 || !inRange) {
        Log::Error(
            "Mesh triangles: {} indices for {} vertices are not whole triangles of its vertices; the "
            "triangles are left unchanged.",
            triangles.size(), count);
        return;
    }
    triangles_ = std::move(triangles);
}

}  // namespace engine
