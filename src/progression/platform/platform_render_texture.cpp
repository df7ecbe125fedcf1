/*
 * Shows a mesh when a movie is asked for, works out the movie's file path, and hides the mesh at
 * the end.
 */
#include "progression/platform/platform_render_texture.h"

#include "engine/core/application.h"
#include "engine/scene/game_object.h"

namespace Corvo::Common::Platform {

void PlatformRenderTexture::Play(const std::string& videoPath, engine::MeshRenderer* renderer) {
    _renderer = renderer;
    if (renderer) renderer->gameObject().SetActive(true);
    _moviePath = engine::Application::streamingAssetsPath() + "/" + videoPath + ".mp4";
}

void PlatformRenderTexture::EndReached() {
    // The mesh may be null here; the listeners are called all the same.
    if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->gameObject().SetActive(false);
    _endReached.Invoke();
}

}  // namespace Corvo::Common::Platform
