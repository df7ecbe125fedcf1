#include "engine/render/mesh_filter.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void Mesh::SetColors(const std::vector<Color>& colors) {
    if (!colors.empty() && colors.size() != vertices_.size()) {
        Log::Error("Mesh vertex colours: {} colours given for {} vertices; the colours are left unchanged.",
                   colors.size(), vertices_.size());
        return;
    }
    colors_ = colors;  // same length as before: no allocation
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    const int count = vertexCount();
    const bool inRange = std::all_of(triangles.begin(), triangles.end(),
                                     [count](int index) { return index >= 0 && index < count; });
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
