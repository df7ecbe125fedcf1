#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_catalog.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/math.h"

namespace engine {

// How an instance last fell silent, as read back.
enum class AudioStopCause : uint8_t {
    None,          // never stopped
    AllowFadeOut,  // stopped, fading out
    Immediate,     // stopped at once
    Ended,         // reached the end of its timeline
};

// One instance as the audio system holds it, for tests and the runner's log to read back.
struct AudioInstanceRecord {
    struct Parameter {
        std::string name;
        float value = 0;       // the last value set
        float finalValue = 0;  // the value playing now
    };

    uint64_t id = 0;  // the handle's id
    std::string path;
    bool snapshot = false;  // a "snapshot:/" path
    bool oneShot = false;   // played by PlayOneShot: started and released at once
    AudioPlaybackState state = AudioPlaybackState::Stopped;
    bool released = false;
    int startCount = 0;  // Start calls taken
    AudioStopCause lastStop = AudioStopCause::None;
    Audio3DAttributes attributes;
    float volume = 1;                   // the instance's own
    double timelineMs = 0;              // position in its timeline while it plays
    double fadeLeftMs = 0;              // while stopping
    std::vector<Parameter> parameters;  // in the description's order
    std::string bus;                    // the bus it is mixed under, or empty

    const Parameter* FindParameter(std::string_view name) const;
};

// The event-based audio system of the current runtime (AudioService). Nothing is heard: every
// instance is a record that advances with real time at the end of each frame (its timeline, its
// fade-out, its parameters' seeking), and tests read it back.
//
// Paths the catalog lacks play nothing: the call gives an empty handle (or does nothing) and the
// path is logged as an error once per runtime. An empty path is how designers leave a sound out:
// it plays nothing and is not logged.
class Audio {
public:
    // ---- Catalog ----------------------------------------------------------------------------------
    // Adds the catalog's events, snapshots and buses. A path of the wrong kind is refused with an
    // error; one already known keeps its first description, with a warning.
    static void LoadCatalog(const AudioCatalog& catalog);
    static bool HasEvent(std::string_view path);
    static bool GetEventLength(std::string_view path, int* milliseconds);

    // ---- Playing ----------------------------------------------------------------------------------
    // A new, not yet started instance of the event or snapshot; empty for an unknown or empty path.
    static AudioEventInstance CreateInstance(std::string_view path);
    // Fire and forget: created at `position`, started and released at once.
    static void PlayOneShot(std::string_view path, const Vector3& position = {0, 0, 0});
    static AudioBus GetBus(std::string_view path);  // empty for an unknown or empty path

    // ---- Reading back -----------------------------------------------------------------------------
    // Instances not yet freed (released ones still sounding included), oldest first.
    static std::vector<const AudioInstanceRecord*> instances();
    // Those of one path, live and recently freed, oldest first.
    static std::vector<const AudioInstanceRecord*> InstancesOf(std::string_view path);
    // The record of a handle, also after its release while it is kept; null once forgotten.
    static const AudioInstanceRecord* Find(const AudioEventInstance& instance);
    // Instances of the path playing or fading out now.
    static int SoundingCount(std::string_view path);
    // Freed instances are kept this many at most, newest last, so that a test can read how they ended.
    static constexpr size_t kFreedKept = 256;
};

}  // namespace engine
