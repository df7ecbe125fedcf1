#pragma once

#include <memory>

#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

// The deforming mesh of an animated character. Data only: what counts is whether it is enabled and
// which mesh it deforms (a body's clothes swap it).
class SkinnedMeshRenderer final : public Renderer {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { sharedMesh_ = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> sharedMesh_;  // none: nothing to deform
};

}  // namespace engine
