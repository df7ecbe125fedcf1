#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/media/video_catalog.h"
#include "engine/runtime/runtime.h"

namespace engine {

class VideoPlayer;

// The video playback of one runtime: the loaded catalog and the players playing now. At the input
// point (after the devices are polled) it skips skippable clips on a fresh press; at the end of each
// frame it advances every playing clip by the frame's real time and ends those that ran out.
class VideoService final : public Service {
public:
    VideoService();

    void OnInput() override;
    void OnEndOfFrame() override;

    // ---- Catalog ----------------------------------------------------------------------------------
    void Load(const VideoCatalog& catalog);
    const VideoClipDescription* Find(std::string_view name) const;

    // ---- Players ----------------------------------------------------------------------------------
    void Add(VideoPlayer& player);     // Play
    void Remove(VideoPlayer& player);  // its end, Stop, disable
    std::vector<const VideoPlayer*> playing() const;

private:
    bool FreshPress();  // a key, mouse or pad button went down since the last frame

    std::unordered_map<std::string, VideoClipDescription> clips_;
    std::vector<VideoPlayer*> players_;  // in the order they started; nulled during a pass
    bool stepping_ = false;
    std::array<bool, kKeyCodeCount> keysHeld_{};
    std::array<bool, Input::kMouseButtonCount> mouseHeld_{};
    std::array<uint16_t, Input::kGamepadCount> padsHeld_{};
};

}  // namespace engine
