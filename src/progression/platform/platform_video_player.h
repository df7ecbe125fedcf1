#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

namespace Corvo::Common::Platform {

// Carried by a splash video that may take the target's own video player (the registry's) instead of
// the platform's full-screen playback. When the component is made it hides the mesh the movie would
// be drawn on.
class PlatformVideoPlayer : public engine::Component {
public:
    // ---- Designers' settings ----------------------------------------------------------------------
    void SetVideoName(std::string name) { _videoName = std::move(name); }
    void SetRenderTextureObject(engine::MeshRenderer* renderer) { _renderTextureObject = renderer; }
    const std::string& videoName() const { return _videoName; }

    // ---- Queries ----------------------------------------------------------------------------------
    static bool canUse();  // the registry holds a video player and it is in use

    // ---- Commands ---------------------------------------------------------------------------------
    // Plays the movie through the registry's player, `runner` the object it may run its routines on.
    // Each play adds one more listener to that player's end, so one end raises this component's
    // event once for every play it has made.
    void Play(engine::GameObject* runner);

    // ---- Events -----------------------------------------------------------------------------------
    Utility::SecureEvent<>& endReachedevent() { return _endReachedevent; }

private:
    void Awake() override;
    void RaiseEndReached() { _endReachedevent.Invoke(); }

    std::string _videoName;                                  // the movie's name
    engine::Ref<engine::MeshRenderer> _renderTextureObject;  // the mesh to draw on
    Utility::SecureEvent<> _endReachedevent;
};

}  // namespace Corvo::Common::Platform
