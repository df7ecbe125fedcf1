#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/render_callback_list.h"
#include "engine/render/viewport_rect.h"
#include "engine/scene/component.h"

namespace engine {

class RenderTexture;

// Extra images a camera produces beside its colour image, for shaders to read. Flags.
enum class DepthTextureMode : uint8_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
inline DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
inline bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
    return (mode & flag) == flag;
}

// A perspective camera on its scene object: it looks along the object's forward (+z) with its up
// (+y). Data only: nothing is drawn, but at the end of every frame the runtime's render service
// "renders" each enabled camera on an active object, in order of depth (lower first; equal depths
// in the order the cameras were enabled): every-camera pre-render callbacks, this camera's
// pre-render callbacks, its scene objects (the render-objects callbacks), its image passes, its
// post-render callbacks, then the every-camera post-render callbacks. Tests read the settings back and see
// which cameras rendered.
//
// The camera's output is its target texture when it has one, else its viewport of the screen.
class Camera final : public Component {
public:
    using FrameCallback = RenderCallbackList<Camera&>;
    // (camera, source, destination): the source is none for the camera's own image, the
    // destination none for the camera's output. The pass writes the destination with Graphics::Blit.
    using ImagePass = RenderCallbackList<Camera&, RenderTexture*, RenderTexture*>;

    // ---- Settings ---------------------------------------------------------------------------------
    const ViewportRect& rect() const { return rect_; }  // normalised: 0..1 of the screen, bottom left
    void SetRect(const ViewportRect& rect);             // non-finite values are logged and refused
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees; 60 at start
    void SetFieldOfView(float degrees);                 // in (0, 180), else logged and refused
    float nearClipPlane() const { return near_; }       // metres from the camera; 0.3 at start
    void SetNearClipPlane(float metres);                // finite, else logged and refused
    float farClipPlane() const { return far_; }         // metres; 1000 at start
    void SetFarClipPlane(float metres);                 // finite, else logged and refused
    float depth() const { return depth_; }              // render order: lower renders first
    void SetDepth(float depth) { depth_ = depth; }
    RenderTexture* targetTexture() const;  // none: the camera draws to the screen
    void SetTargetTexture(RenderTexture* texture);
    DepthTextureMode depthTextureMode() const { return depthTextureMode_; }
    void SetDepthTextureMode(DepthTextureMode mode) { depthTextureMode_ = mode; }

    // ---- Projection -------------------------------------------------------------------------------
    // The viewport in pixels of the output (the target texture, else the screen), clamped to it.
    ViewportRect pixelRect() const;
    float aspect() const;  // pixel width over height of the viewport; 1 for an empty viewport
    // (x, y) in the viewport, 0..1 from its bottom left corner inside it; z = metres in front of the
    // camera (negative behind it). A point in the camera's own plane has no projection and gives
    // the viewport's centre at depth 0.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;  // z: metres in front
    Vector3 WorldToScreenPoint(const Vector3& world) const;       // x, y in pixels of the output
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;      // z: metres in front

    // ---- Render moments ---------------------------------------------------------------------------
    FrameCallback& preRender() { return preRender_; }
    FrameCallback& renderObjects() { return renderObjects_; }  // while its scene objects are drawn
    FrameCallback& postRender() { return postRender_; }
    ImagePass& imagePass() { return imagePass_; }
    int64_t lastRenderedFrame() const { return lastRenderedFrame_; }  // frame count; -1 before any
    int renderCount() const { return renderCount_; }
    bool renderedThisFrame() const;  // the last render pass (the end of the last frame) drew it

    // ---- Lookup -----------------------------------------------------------------------------------
    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

private:
    friend class RenderService;
    void OnEnable() override;
    void OnDisable() override;
    void Render(int64_t frame);  // by the render service

    ViewportRect rect_;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    Ref<RenderTexture> targetTexture_;
    DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
    FrameCallback preRender_;
    FrameCallback renderObjects_;
    FrameCallback postRender_;
    ImagePass imagePass_;
    int64_t lastRenderedFrame_ = -1;
    int renderCount_ = 0;
};

}  // namespace engine
