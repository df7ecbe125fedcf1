#pragma once

#include <string>
#include <utility>

namespace engine {

// A bus or VCA of the mixer by path ("vca:/Music"), from Audio::GetBus. Its volume scales every
// event mixed under it. A handle to a path the catalog lacks is empty and refuses every call.
class AudioBus {
public:
    AudioBus() = default;

    bool IsValid() const;
    bool SetVolume(float volume);  // linear, 0 silent to 1 full; a negative or not finite value is refused
    bool GetVolume(float* volume) const;
    const std::string& path() const { return path_; }

private:
    friend class Audio;
    explicit AudioBus(std::string path) : path_(std::move(path)) {}

    std::string path_;  // empty: no bus
};

}  // namespace engine
