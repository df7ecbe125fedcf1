/*
 * Records image copies with the render service instead of drawing them, and reads the service's
 * list back.
 */
#include "engine/render/graphics.h"

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"

namespace engine {

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
    RenderService& service = Runtime::Current().Get<RenderService>();
    // The camera comes from the service's current state, not from the caller, so an image pass
    // need not name itself.
    service.RecordBlit({Ref<Camera>(service.renderingCamera()), Ref<RenderTexture>(source),
                        Ref<RenderTexture>(destination), Ref<Material>(material)});
}

const std::vector<BlitRecord>& Graphics::blits() {
    return Runtime::Current().Get<RenderService>().blits();
}

}  // namespace engine
