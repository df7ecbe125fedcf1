#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/graphics.h"
#include "engine/render/property_table.h"
#include "engine/render/render_callback_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"

namespace engine {

class Camera;
class RenderTexture;

// The rendering state of one runtime: the screen, the enabled cameras, the render textures, the
// global shader values and the quality level. A runtime service, made with the runtime, so a fresh
// runtime starts clean. Data only: nothing is drawn.
//
// At the end of every frame (after the late calls and the end-of-frame routines, before
// destruction) it renders: each enabled camera, by depth, runs its callbacks (see Camera).
class RenderService final : public Service {
public:
    RenderService();
    ~RenderService() override;
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    // ---- Screen and quality -----------------------------------------------------------------------
    PixelSize screenSize() const { return screenSize_; }
    void SetScreenSize(PixelSize size) { screenSize_ = size; }  // Screen::SetResolution checks it
    bool fullScreen() const { return fullScreen_; }
    void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    const std::vector<DisplayMode>& displayModes() const { return displayModes_; }
    void SetDisplayModes(std::vector<DisplayMode> modes) { displayModes_ = std::move(modes); }
    int qualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int index) { qualityLevel_ = index; }  // QualitySettings checks it

    // ---- Fog and sky (RenderSettings) -------------------------------------------------------------
    SceneLook& sceneLook() { return sceneLook_; }

    // ---- Cameras ----------------------------------------------------------------------------------
    const std::vector<Camera*>& cameras() const { return cameras_; }  // enabled, in order of enabling
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    Camera* renderingCamera() const { return rendering_; }        // during a camera's callbacks, else none
    int64_t lastRenderFrame() const { return lastRenderFrame_; }  // frame count of the last pass; -1
    // Called for every camera before its own pre-render callbacks, and after its own post-render ones.
    RenderCallbackList<Camera&>& preRenderAll() { return preRenderAll_; }
    RenderCallbackList<Camera&>& postRenderAll() { return postRenderAll_; }

    // ---- Render textures --------------------------------------------------------------------------
    RenderTexture* AdoptTexture(std::unique_ptr<RenderTexture> texture);  // RenderTexture::Create
    void ForgetTexture(RenderTexture& texture);  // RenderTexture::Release; memory goes next frame end
    int liveTextureCount() const { return static_cast<int>(textures_.size()); }

    // ---- Global shader values (Shader) ------------------------------------------------------------
    PropertyTable<float>& globalFloats() { return globalFloats_; }
    PropertyTable<Vector4>& globalVectors() { return globalVectors_; }
    PropertyTable<Ref<Object>>& globalTextures() { return globalTextures_; }

    // ---- Image copies (Graphics) ------------------------------------------------------------------
    void RecordBlit(const BlitRecord& blit) { blits_.push_back(blit); }
    const std::vector<BlitRecord>& blits() const { return blits_; }

    void OnEndOfFrame() override;  // the render pass

private:
    PixelSize screenSize_{Screen::kDefaultWidth, Screen::kDefaultHeight};
    bool fullScreen_ = false;
    std::vector<DisplayMode> displayModes_{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    SceneLook sceneLook_;
    int qualityLevel_ = 2;              // the highest of QualitySettings::names()
    std::vector<Camera*> cameras_;      // enabled cameras on active objects
    std::vector<Camera*> renderOrder_;  // scratch of the pass: cameras_ sorted by depth
    Camera* rendering_ = nullptr;
    int64_t lastRenderFrame_ = -1;
    RenderCallbackList<Camera&> preRenderAll_;
    RenderCallbackList<Camera&> postRenderAll_;
    std::vector<std::unique_ptr<RenderTexture>> textures_;  // live
    std::vector<std::unique_ptr<RenderTexture>> released_;  // released this frame: freed after the pass
    PropertyTable<float> globalFloats_;
    PropertyTable<Vector4> globalVectors_;
    PropertyTable<Ref<Object>> globalTextures_;
    std::vector<BlitRecord> blits_;  // of the last pass
};

}  // namespace engine
