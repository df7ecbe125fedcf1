#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/component.h"

// Keeps skinned meshes that move far from their origin (a long tail, a creature on a rig) from
// being culled while still in view: from its start each renderer's bounds are a huge cube.
class BoundsIncreaser : public engine::Component {
public:
    static constexpr float kSide = 30000;  // metres on each side, centred on the renderer's origin

    void SetSkinnedMeshRenderers(std::vector<engine::Ref<engine::SkinnedMeshRenderer>> renderers) {
        _smrs = std::move(renderers);
    }

private:
    void Start() override;

    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _smrs;
};
