#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/runtime/runtime.h"

namespace engine {

// The audio system of one runtime: the loaded catalog, the live instances and the buses' volumes.
// Made with the runtime and reached through Audio and the handles; a fresh runtime starts with an
// empty catalog and nothing playing.
//
// At the end of each frame it advances every live instance by the frame's real time: timelines run
// (a non-looping event at its end stops by itself), fade-outs run out, parameters seek toward their
// values, and released instances that have fallen silent are freed.
class AudioService final : public Service {
public:
    AudioService();
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    void OnEndOfFrame() override;

    // ---- Catalog ----------------------------------------------------------------------------------
    void Load(const AudioCatalog& catalog);
    const AudioEventDescription* FindEvent(std::string_view path) const;
    bool HasBus(std::string_view path) const;
    // Logs the first miss of each path (an unknown event or bus): a sound that never plays is data
    // to fix, not a line to repeat every frame.
    void ReportUnknown(std::string_view kind, std::string_view path);

    // ---- Instances --------------------------------------------------------------------------------
    AudioEventInstance Create(const AudioEventDescription& description, bool oneShot);
    struct LiveInstance {
        AudioInstanceRecord record;
        const AudioEventDescription* description = nullptr;  // owned by the catalog
    };
    LiveInstance* Owned(uint64_t id);                    // not released, not freed: what a handle reaches
    const AudioInstanceRecord* Kept(uint64_t id) const;  // live, released or recently freed
    void Start(LiveInstance& instance);
    void Stop(LiveInstance& instance, AudioStopMode mode);
    void Release(LiveInstance& instance);
    const std::vector<std::unique_ptr<LiveInstance>>& live() const { return live_; }
    const std::deque<AudioInstanceRecord>& freed() const { return freed_; }

    // ---- Buses ------------------------------------------------------------------------------------
    float* BusVolume(std::string_view path);  // null for a bus the catalog lacks

private:
    void Free(size_t liveIndex);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <class V>
    using ByPath = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

    ByPath<std::unique_ptr<AudioEventDescription>> events_;                  // stable: records point at them
    ByPath<float> buses_;                                                    // volume by path, 1 when loaded
    std::unordered_set<std::string, StringHash, std::equal_to<>> reported_;  // unknown paths logged
    LiveInstance* FindLive(uint64_t id) const;
    std::vector<std::unique_ptr<LiveInstance>> live_;  // by id, ascending (creation order)
    std::deque<AudioInstanceRecord> freed_;            // newest last, at most Audio::kFreedKept
};

}  // namespace engine
