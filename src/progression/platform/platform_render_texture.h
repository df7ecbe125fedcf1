#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

namespace Corvo::Common::Platform {

// A movie drawn onto a mesh, for a target's own video player to use: shows the mesh while the movie
// plays and hides it at the end.
class PlatformRenderTexture : public engine::Component {
public:
    PlatformRenderTexture() = default;

    // ---- Commands ---------------------------------------------------------------------------------
    // Keeps and shows `renderer`; the movie is the shipped file <streaming assets>/<videoPath>.mp4.
    virtual void Play(const std::string& videoPath, engine::MeshRenderer* renderer);
    void EndReached();  // hides the mesh, then calls every end listener

    // ---- Queries ----------------------------------------------------------------------------------
    const std::string& moviePath() const { return _moviePath; }
    int width() const { return _width; }  // pixels of the movie texture
    int height() const { return _height; }
    Utility::SecureEvent<>& endReached() { return _endReached; }

protected:
    std::string _moviePath;
    engine::Ref<engine::MeshRenderer> _renderer;
    int _width = 1920;
    int _height = 1080;

private:
    Utility::SecureEvent<> _endReached;
};

// The PS4's: its playback, its per-frame work and its cropping are the target's and empty here.
class PS4RenderTexture final : public PlatformRenderTexture {
public:
    void Play(const std::string&, engine::MeshRenderer*) override {}
    void CropVideo() {}
};

class SwitchRenderTexture final : public PlatformRenderTexture {};

}  // namespace Corvo::Common::Platform
