/*
 * Checks the arguments for new render textures, creates them and ends them. The render service
 * owns each one: Create hands the object over and returns a plain pointer, and Release marks it
 * destroyed, then has the service take it off its live list. The memory itself lasts until the end
 * of the render pass.
 */
#include "engine/render/render_texture.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/render_service.h"

namespace engine {

RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits,
                             RenderTextureFormat format)
    : Object(std::move(name)),
      width_(width),
      height_(height),
      depthBits_(depthBits),
      format_(format),
      graphicsFormat_(DefaultGraphicsFormat(format)) {}

RenderTexture* RenderTexture::Create(std::string name, int width, int height, int depthBits,
                                     RenderTextureFormat format) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("RenderTexture \"{}\": a size of {} x {} pixels is outside 1..{}; no texture was created.",
                   name, width, height, kMaxSize);
        return nullptr;
    }
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32) {
        Log::Error(
            "RenderTexture \"{}\": a depth buffer of {} bits is not one of 0, 16, 24 or 32; no texture was "
            "created.",
            name, depthBits);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it; the new object is wrapped
    // at once and ownership moves to the service.
    return Runtime::Current().Get<RenderService>().AdoptTexture(
        std::unique_ptr<RenderTexture>(new RenderTexture(std::move(name), width, height, depthBits, format)));
}

GraphicsFormat RenderTexture::DefaultGraphicsFormat(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::Default:
        case RenderTextureFormat::ARGB32:
            return GraphicsFormat::R8G8B8A8_SRGB;
        case RenderTextureFormat::DefaultHDR:
        case RenderTextureFormat::ARGBHalf:
            return GraphicsFormat::R16G16B16A16_SFloat;
        case RenderTextureFormat::ARGBFloat:
            return GraphicsFormat::R32G32B32A32_SFloat;
        case RenderTextureFormat::RFloat:
            return GraphicsFormat::R32_SFloat;
        case RenderTextureFormat::Depth:
            return GraphicsFormat::None;
    }
    // Reached only by a value that is none of the enumerators, as each of those returns above.
    return GraphicsFormat::None;
}

void RenderTexture::Release() {
    // The service keeps a released object until the pass ends, so a second call within the frame
    // can still read the mark and return.
    if (IsDestroyed()) return;
    MarkDestroyed();
    Runtime::Current().Get<RenderService>().ForgetTexture(*this);
}

}  // namespace engine
