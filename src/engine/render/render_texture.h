#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace engine {

// Pixel layout of a render texture as the game asks for it; Default and DefaultHDR stand for the
// platform's usual low and high dynamic range layouts.
enum class RenderTextureFormat : uint8_t { Default, DefaultHDR, ARGB32, ARGBHalf, ARGBFloat, RFloat, Depth };

// The exact per-pixel format behind a layout.
enum class GraphicsFormat : uint8_t {
    None,                 // depth only
    R8G8B8A8_SRGB,        // Default, ARGB32
    R16G16B16A16_SFloat,  // DefaultHDR, ARGBHalf: four 16-bit floating-point channels
    R32G32B32A32_SFloat,  // ARGBFloat
    R32_SFloat,           // RFloat
};

// An image a camera draws into instead of the screen. Data only: it has a name, a size, a depth
// buffer and a format, and nothing is drawn into it.
//
// Textures belong to the runtime's render service. Release ends one for good: handles to it read
// as empty from then on, and a camera that targeted it draws to the screen again.
class RenderTexture final : public Object {
public:
    static constexpr int kMaxSize = 16384;  // pixels per side

    // Creates a texture of width x height pixels with a depth buffer of `depthBits` (0, 16, 24 or
    // 32). A size outside 1..kMaxSize or another depth is logged and creates nothing (null).
    static RenderTexture* Create(std::string name, int width, int height, int depthBits,
                                 RenderTextureFormat format = RenderTextureFormat::Default);

    // ---- Queries ----------------------------------------------------------------------------------
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depthBits_; }  // bits of the depth buffer, 0 for none
    RenderTextureFormat format() const { return format_; }
    GraphicsFormat graphicsFormat() const { return graphicsFormat_; }
    static GraphicsFormat DefaultGraphicsFormat(RenderTextureFormat format);

    // ---- Commands ---------------------------------------------------------------------------------
    // Overrides the exact format the layout picked (the game asks for RGBA half under DefaultHDR).
    void SetGraphicsFormat(GraphicsFormat format) { graphicsFormat_ = format; }
    void Release();  // ends the texture; a second call does nothing

private:
    RenderTexture(std::string name, int width, int height, int depthBits, RenderTextureFormat format);

    int width_;
    int height_;
    int depthBits_;
    RenderTextureFormat format_;
    GraphicsFormat graphicsFormat_;
};

}  // namespace engine
