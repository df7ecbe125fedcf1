#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Camera;
class Material;
class RenderTexture;

// One copy of an image through a material, as the last render pass recorded it.
struct BlitRecord {
    Ref<Camera> camera;              // the camera whose image pass made it; none outside a render
    Ref<RenderTexture> source;       // none: the camera's own freshly drawn image
    Ref<RenderTexture> destination;  // none: the camera's output (its target texture or the screen)
    Ref<Material> material;          // none: a plain copy
};

// Drawing commands of image passes. Data only: a copy is recorded, nothing is drawn.
class Graphics {
public:
    // Copies `source` to `destination` through `material`; called from a camera's image pass.
    static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr);
    // Every copy of the last render pass (the end of the last frame), in order.
    static const std::vector<BlitRecord>& blits();
};

}  // namespace engine
