#include "engine/render/mesh_filter.h"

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

}  // namespace engine
