#pragma once

#include <string_view>
#include <vector>

#include "engine/media/video_catalog.h"

namespace engine {

class VideoPlayer;

// The full-screen video playback of the current runtime (VideoService). Headless: a playing clip
// is a clock that runs in real time at the end of each frame, read back by tests and the runner.
class Video {
public:
    // ---- Catalog ----------------------------------------------------------------------------------
    // Adds the catalog's clips. A clip without a name or with a negative length is refused with an
    // error; a name already known keeps its first description, with a warning.
    static void LoadCatalog(const VideoCatalog& catalog);
    static bool HasClip(std::string_view name);
    static bool GetClipLength(std::string_view name, int* milliseconds);  // false for an unknown clip

    // ---- Reading back -----------------------------------------------------------------------------
    static std::vector<const VideoPlayer*> playing();  // the players playing now, in the order they started
};

}  // namespace engine
