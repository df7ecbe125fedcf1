#include "engine/render/render_service.h"

#include <algorithm>
#include <utility>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/time.h"

namespace engine {

namespace {
constexpr size_t kTypicalCameras = 8;  // two players with a far-world camera each, plus a few
constexpr size_t kTypicalBlits = 16;
}  // namespace

RenderService::RenderService() {
    cameras_.reserve(kTypicalCameras);
    renderOrder_.reserve(kTypicalCameras);
    blits_.reserve(kTypicalBlits);
}

RenderService::~RenderService() = default;

void RenderService::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderService::RemoveCamera(Camera& camera) {
    std::erase(cameras_, &camera);
    std::erase(renderOrder_, &camera);  // a camera switched off by a callback of this pass
}

RenderTexture* RenderService::AdoptTexture(std::unique_ptr<RenderTexture> texture) {
    textures_.push_back(std::move(texture));
    return textures_.back().get();
}

void RenderService::ForgetTexture(RenderTexture& texture) {
    auto found =
        std::find_if(textures_.begin(), textures_.end(),
                     [&texture](const std::unique_ptr<RenderTexture>& t) { return t.get() == &texture; });
    if (found == textures_.end()) return;
    // Someone may still hold the pointer in this frame (the caller released it mid-call).
    released_.push_back(std::move(*found));
    textures_.erase(found);
}

void RenderService::OnEndOfFrame() {
    blits_.clear();
    const int64_t frame = Runtime::Current().time().frameCount;
    lastRenderFrame_ = frame;

    renderOrder_.assign(cameras_.begin(), cameras_.end());
    // Insertion sort: stable, in place and allocation-free for the handful of cameras there are.
    for (size_t i = 1; i < renderOrder_.size(); ++i) {
        Camera* camera = renderOrder_[i];
        size_t j = i;
        for (; j > 0 && renderOrder_[j - 1]->depth() > camera->depth(); --j)
            renderOrder_[j] = renderOrder_[j - 1];
        renderOrder_[j] = camera;
    }
    // By index: a callback may switch a camera off, which takes it out of renderOrder_.
    for (size_t i = 0; i < renderOrder_.size(); ++i) {
        Camera* camera = renderOrder_[i];
        rendering_ = camera;
        camera->Render(frame);
        if (i < renderOrder_.size() && renderOrder_[i] != camera) --i;  // it removed itself or an earlier one
    }
    rendering_ = nullptr;
    renderOrder_.clear();
    released_.clear();
}

}  // namespace engine
