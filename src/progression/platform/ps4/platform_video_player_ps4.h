#pragma once

#include "progression/platform/i_platform_video_player.h"

namespace Corvo::Common::Platform {

// In use on its target; the target's own movie playback belongs in Play, which does nothing here,
// so nothing raises its end.
class PlatformVideoPlayer_PS4 final : public IPlatformVideoPlayer {
public:
    bool use() const override { return true; }
    void Play(engine::GameObject*, engine::MeshRenderer*, const std::string&) override {}
};

}  // namespace Corvo::Common::Platform
