/*
 * Reads and writes a bus's volume directly in the audio service's table. The path is looked up
 * again on each call, so a handle kept past its runtime acts on the same path in the next one, if
 * listed there.
 */
#include "engine/audio/audio_bus.h"

#include <cmath>

#include "engine/audio/detail/audio_service.h"

namespace engine {
namespace {
float* Volume(const std::string& path) {
    if (path.empty() || !Runtime::Exists()) return nullptr;
    return Runtime::Current().Get<AudioService>().BusVolume(path);
}
}  // namespace

bool AudioBus::IsValid() const {
    return Volume(path_) != nullptr;
}

bool AudioBus::SetVolume(float volume) {
    float* held = Volume(path_);
    if (!held || !std::isfinite(volume) || volume < 0) return false;
    *held = volume;
    return true;
}

bool AudioBus::GetVolume(float* volume) const {
    const float* held = Volume(path_);
    if (!held) return false;
    if (volume) *volume = *held;
    return true;
}

}  // namespace engine
