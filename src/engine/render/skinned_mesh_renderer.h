#pragma once

#include <memory>

#include "engine/physics/bounds.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

// The deforming mesh of an animated character. Data only: what counts is whether it is enabled and
// which mesh it deforms (a body's clothes swap it).
class SkinnedMeshRenderer final : public Renderer {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { sharedMesh_ = std::move(mesh); }
    // The box, in the renderer's own space, outside the view of which it counts as unseen and is
    // culled; a deforming mesh may reach far past its rest pose, so the game widens it.
    const Bounds& localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }

private:
    Bounds localBounds_{{0, 0, 0}, {1, 1, 1}};
    std::shared_ptr<const Mesh> sharedMesh_;  // none: nothing to deform
};

}  // namespace engine
