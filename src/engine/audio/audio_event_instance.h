#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class AudioPlaybackState : uint8_t { Stopped, Playing, Stopping };
enum class AudioStopMode : uint8_t {
    AllowFadeOut,  // the event's fade-out plays before it falls silent
    Immediate,
};

// Where a 3D event sounds from. Snapshots and 2D events ignore it.
struct Audio3DAttributes {
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    Vector3 velocity{0, 0, 0};  // metres per second
};

// A handle to one playing occurrence of an event or snapshot (Audio::CreateInstance). Its creator
// owns it and ends it with a Stop and a Release. A default handle is empty.
//
// Every call answers whether the audio system took it. A call on an empty handle, a released one
// or one of an earlier runtime is refused and changes nothing; nothing is logged, so code may stop
// or release a handle it is not sure of. Handles never alias: a released handle stays invalid for
// good, whatever is created after it.
class AudioEventInstance {
public:
    AudioEventInstance() = default;

    // ---- Lifecycle --------------------------------------------------------------------------------
    bool IsValid() const;
    bool Start();  // from the top of its timeline, also when it is playing
    bool Stop(AudioStopMode mode);
    // The handle goes invalid at once; the sound plays on until it ends or was stopped, then is freed.
    bool Release();

    // ---- Playback ---------------------------------------------------------------------------------
    bool GetPlaybackState(AudioPlaybackState* state) const;
    bool Set3DAttributes(const Audio3DAttributes& attributes);
    bool Get3DAttributes(Audio3DAttributes* attributes) const;
    bool SetVolume(
        float volume);  // linear, 0 silent, 1 as authored; a negative or not finite value is refused
    bool GetVolume(float* volume) const;

    // ---- Parameters -------------------------------------------------------------------------------
    // Refused when the event has no parameter of that name. The value is clamped to the parameter's
    // range; the playing value then follows at its seek speed unless `ignoreSeekSpeed` is set.
    bool SetParameter(std::string_view name, float value, bool ignoreSeekSpeed = false);
    // `value`: the last value set; `finalValue`: the one playing now (they differ while seeking).
    bool GetParameter(std::string_view name, float* value, float* finalValue = nullptr) const;

    // ---- Description ------------------------------------------------------------------------------
    bool GetPath(std::string* path) const;
    bool GetLength(int* milliseconds) const;  // the timeline length
    // The event's declared parameters, in the description's order; an index out of range fails.
    bool GetParameterDescriptionCount(int* count) const;
    bool GetParameterDescriptionByIndex(int index, std::string* name) const;

    uint64_t id() const { return id_; }  // 0 for an empty handle; unique for the whole process
    bool operator==(const AudioEventInstance&) const = default;

private:
    friend class Audio;
    friend class AudioService;
    explicit AudioEventInstance(uint64_t id) : id_(id) {}

    uint64_t id_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::AudioEventInstance> {
    size_t operator()(const engine::AudioEventInstance& instance) const noexcept {
        return std::hash<uint64_t>{}(instance.id());
    }
};
