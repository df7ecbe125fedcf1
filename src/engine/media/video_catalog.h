#pragma once

#include <string>
#include <vector>

namespace engine {

// One clip the full-screen video playback can show: its name (what a video player names) and how
// long it runs. Nothing is decoded: a clip is its length.
struct VideoClipDescription {
    std::string name{};
    int lengthMs = 0;  // a clip of 0 ends at the end of the frame it starts in
};

// What the video playback knows. The shipped world loads its own at start-up; a test loads the few
// it plays. A clip the catalog lacks plays as an empty clip and is logged.
struct VideoCatalog {
    std::vector<VideoClipDescription> clips{};
};

}  // namespace engine
