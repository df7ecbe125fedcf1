/*
 * Turns a received game event into a request for the scene it names, and logs the request with the
 * game clock and the overlay's state.
 */
#include "content/sandbox/sandbox_next_room.h"

#include <string>

#include "content/sandbox/sandbox_report.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/scene_transition.h"

namespace veyran::content {

void SandboxNextRoom::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    // The base class handles the send first, so its part is done even when the name is missing.
    GameEventReceiver::ReceiveEvent(payload);
    const std::string& scene = payload.GetString("SceneName");
    if (scene.empty()) {
        engine::Log::Error(
            "SandboxNextRoom on \"{}\": the send names no \"SceneName\"; no scene is asked for.",
            gameObject().name());
        return;
    }
    engine::Log::Message("Asking the scene queue for \"{}\"{}; {}", scene, SandboxReport::GameClock(),
                         SandboxReport::Overlay());
    // The empty first list means nothing is unloaded; the name goes in as the single scene to load
    // and again as the last field.
    Corvo::Common::Utility::SceneTransition::Transition({{}, {scene}, false, 0, scene});
}

}  // namespace veyran::content
