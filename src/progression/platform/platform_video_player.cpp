/*
 * Links a splash video to the registry's video player and passes that player's end on as this
 * component's own event. With no player registered, a play does nothing and no end follows.
 */
#include "progression/platform/platform_video_player.h"

#include "engine/scene/game_object.h"
#include "progression/platform/platform.h"

namespace Corvo::Common::Platform {

bool PlatformVideoPlayer::canUse() {
    const IPlatformVideoPlayer* player = Platform::videoPlayer();
    return player && player->use();
}

void PlatformVideoPlayer::Play(engine::GameObject* runner) {
    IPlatformVideoPlayer* player = Platform::videoPlayer();
    if (!player) return;
    // Added before the start, so that an end raised inside Play is heard too.
    player->AddEndReachedListener(
        Utility::SecureEvent<>::Listener(this, &PlatformVideoPlayer::RaiseEndReached));
    player->Play(runner, _renderTextureObject.Get(), _videoName);
}

void PlatformVideoPlayer::Awake() {
    if (engine::MeshRenderer* renderer = _renderTextureObject.Get()) renderer->gameObject().SetActive(false);
}

}  // namespace Corvo::Common::Platform
