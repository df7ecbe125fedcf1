/*
 * Owns the catalog and all instances of a runtime and moves them through their lives. Create
 * appends a stopped instance to live_, Start and Stop change its state, and OnEndOfFrame advances
 * timelines, fades and parameters. An instance leaves live_ once it is both released and stopped,
 * either within Release or at the end of a frame, and its record moves to freed_. Ids only rise
 * and new instances go to the back, so live_ stays sorted by id, which FindLive depends on.
 */
#include "engine/audio/detail/audio_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {
// Frame times are float seconds: five frames of 0.02 s come to a hair under 100 ms.
constexpr double kToleranceMs = 0.01;

// Process-wide, never reset: a handle kept from an earlier runtime can't reach a new instance.
uint64_t g_nextInstanceID = 1;

// substr cuts at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

AudioService::AudioService() = default;
AudioService::~AudioService() = default;

// ---- Catalog -------------------------------------------------------------------------------------

void AudioService::Load(const AudioCatalog& catalog) {
    for (const AudioEventDescription& event : catalog.events) {
        if (!StartsWith(event.path, "event:/") && !StartsWith(event.path, "snapshot:/")) {
            Log::Error(
                "Audio catalog: \"{}\" is neither an event (\"event:/...\") nor a snapshot "
                "(\"snapshot:/...\"); "
                "it is left out.",
                event.path);
            continue;
        }
        // Instances point at their description, so replacing a known one would leave them with a
        // dangling pointer.
        if (events_.contains(event.path)) {
            Log::Warning("Audio catalog: \"{}\" is listed twice; the first description is kept.", event.path);
            continue;
        }
        auto description = std::make_unique<AudioEventDescription>(event);
        for (AudioParameterDescription& parameter : description->parameters) {
            // std::clamp requires the lower bound not to exceed the upper, both here and in
            // SetParameter. A range given as 1 to 0 becomes 0 to 1.
            if (parameter.minimum > parameter.maximum) std::swap(parameter.minimum, parameter.maximum);
            parameter.defaultValue = std::clamp(parameter.defaultValue, parameter.minimum, parameter.maximum);
        }
        events_.emplace(event.path, std::move(description));
    }
    for (const std::string& bus : catalog.buses) {
        if (!StartsWith(bus, "bus:/") && !StartsWith(bus, "vca:/")) {
            Log::Error(
                "Audio catalog: \"{}\" is neither a bus (\"bus:/...\") nor a VCA (\"vca:/...\"); it is left "
                "out.",
                bus);
            continue;
        }
        // A bus already known keeps its current volume when another catalog lists it again.
        buses_.try_emplace(bus, 1.0f);
    }
    // Checked only after the buses are in, so an event may name a bus from the same catalog.
    for (const auto& [path, event] : events_)
        if (!event->bus.empty() && !buses_.contains(event->bus))
            Log::Warning(
                "Audio catalog: \"{}\" is mixed under \"{}\", which the catalog does not list; it plays "
                "unmixed.",
                path, event->bus);
}

const AudioEventDescription* AudioService::FindEvent(std::string_view path) const {
    const auto found = events_.find(path);
    return found == events_.end() ? nullptr : found->second.get();
}

bool AudioService::HasBus(std::string_view path) const {
    return buses_.contains(path);
}

void AudioService::ReportUnknown(std::string_view kind, std::string_view path) {
    // The path alone is the key: once reported as one kind, it is not reported again as another.
    if (reported_.contains(path)) return;
    reported_.emplace(path);
    Log::Error(
        "Audio: the {} \"{}\" is not in the audio catalog; nothing is played. Add it to the catalog or fix "
        "the path.",
        kind, path);
}

// ---- Instances -----------------------------------------------------------------------------------

AudioEventInstance AudioService::Create(const AudioEventDescription& description, bool oneShot) {
    auto instance = std::make_unique<LiveInstance>();
    instance->description = &description;
    AudioInstanceRecord& record = instance->record;
    record.id = g_nextInstanceID++;
    record.path = description.path;
    record.snapshot = StartsWith(description.path, "snapshot:/");
    record.oneShot = oneShot;
    record.bus = description.bus;
    record.parameters.reserve(description.parameters.size());
    // Both values start at the default, so a new instance has nothing to seek.
    for (const AudioParameterDescription& parameter : description.parameters)
        record.parameters.push_back({parameter.name, parameter.defaultValue, parameter.defaultValue});
    live_.push_back(std::move(instance));
    return AudioEventInstance(live_.back()->record.id);
}

AudioService::LiveInstance* AudioService::FindLive(uint64_t id) const {
    const auto found =
        std::lower_bound(live_.begin(), live_.end(), id,
                         [](const auto& instance, uint64_t key) { return instance->record.id < key; });
    // The search gives the first id not below the one sought. With 3, 7 and 9 live, looking for 8
    // lands on 9, so the id must still be compared.
    return found != live_.end() && (*found)->record.id == id ? found->get() : nullptr;
}

AudioService::LiveInstance* AudioService::Owned(uint64_t id) {
    LiveInstance* instance = id == 0 ? nullptr : FindLive(id);
    return instance && !instance->record.released ? instance : nullptr;
}

const AudioInstanceRecord* AudioService::Kept(uint64_t id) const {
    if (id == 0) return nullptr;
    if (const LiveInstance* instance = FindLive(id)) return &instance->record;
    for (const AudioInstanceRecord& record : freed_)
        if (record.id == id) return &record;
    return nullptr;
}

void AudioService::Start(LiveInstance& instance) {
    AudioInstanceRecord& record = instance.record;
    // This also revives a fading instance. Parameters and lastStop are left as they were.
    record.state = AudioPlaybackState::Playing;
    record.timelineMs = 0;
    record.fadeLeftMs = 0;
    ++record.startCount;
}

void AudioService::Stop(LiveInstance& instance, AudioStopMode mode) {
    AudioInstanceRecord& record = instance.record;
    // Returning here preserves the cause: a sound that reached its end still reads Ended after its
    // owner stops it.
    if (record.state == AudioPlaybackState::Stopped) return;
    // An immediate stop also cuts short a fade already running and replaces its cause.
    if (mode == AudioStopMode::Immediate) {
        record.state = AudioPlaybackState::Stopped;
        record.lastStop = AudioStopCause::Immediate;
        record.fadeLeftMs = 0;
        return;
    }
    // A second fading stop lets the fade already running finish.
    if (record.state == AudioPlaybackState::Stopping) return;
    record.lastStop = AudioStopCause::AllowFadeOut;
    record.fadeLeftMs = instance.description->fadeOutMs;
    // Without a fade-out time the instance is silent at once, though its cause still reads
    // AllowFadeOut.
    record.state = record.fadeLeftMs > 0 ? AudioPlaybackState::Stopping : AudioPlaybackState::Stopped;
}

void AudioService::Release(LiveInstance& instance) {
    instance.record.released = true;
    // A sounding instance is left for OnEndOfFrame. One never started counts as stopped and is
    // destroyed here, so callers must not touch the reference after this call.
    if (instance.record.state != AudioPlaybackState::Stopped) return;
    const auto found =
        std::find_if(live_.begin(), live_.end(), [&](const auto& held) { return held.get() == &instance; });
    Free(static_cast<size_t>(found - live_.begin()));
}

void AudioService::Free(size_t liveIndex) {
    // The record is moved out first because the erase destroys the instance that holds it.
    freed_.push_back(std::move(live_[liveIndex]->record));
    if (freed_.size() > Audio::kFreedKept) freed_.pop_front();
    live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(liveIndex));
}

void AudioService::OnEndOfFrame() {
    // Unscaled time keeps sounds running at their own pace when game time is slowed or paused.
    const double elapsedMs = static_cast<double>(Runtime::Current().time().unscaledDeltaTime) * 1000.0;
    const float elapsedSeconds = static_cast<float>(elapsedMs * 0.001);
    for (size_t i = 0; i < live_.size();) {
        LiveInstance& instance = *live_[i];
        AudioInstanceRecord& record = instance.record;
        const AudioEventDescription& description = *instance.description;
        // Parameters seek in every state, even before the instance is started.
        for (size_t p = 0; p < record.parameters.size(); ++p) {
            AudioInstanceRecord::Parameter& parameter = record.parameters[p];
            const float speed = description.parameters[p].seekSpeed;
            if (speed <= 0) {
                parameter.finalValue = parameter.value;
                continue;
            }
            const float step = speed * elapsedSeconds;
            const float gap = parameter.value - parameter.finalValue;
            // Takes the last step exactly instead of overshooting. At speed 2 and 0.1 s a frame
            // the step is 0.2, so going from 0.5 to 1 passes 0.7 and 0.9, then lands on 1.
            parameter.finalValue =
                std::fabs(gap) <= step ? parameter.value : parameter.finalValue + std::copysign(step, gap);
        }
        if (record.state == AudioPlaybackState::Playing) {
            record.timelineMs += elapsedMs;
            // A non-looping event with a length of 0 ends in the first pass after its start.
            if (!description.looping && record.timelineMs >= description.lengthMs - kToleranceMs) {
                record.state = AudioPlaybackState::Stopped;
                record.lastStop = AudioStopCause::Ended;
            }
        } else if (record.state == AudioPlaybackState::Stopping) {
            record.fadeLeftMs -= elapsedMs;
            if (record.fadeLeftMs <= kToleranceMs) {
                record.fadeLeftMs = 0;
                record.state = AudioPlaybackState::Stopped;
            }
        }
        if (record.released && record.state == AudioPlaybackState::Stopped) {
            // Free erases entry i and the next instance moves into its place, so i must not
            // advance. The references taken above are dead from here on.
            Free(i);
            continue;
        }
        ++i;
    }
}

// ---- Buses ---------------------------------------------------------------------------------------

float* AudioService::BusVolume(std::string_view path) {
    // AudioBus writes through this pointer, so the caller checks the value before storing it.
    const auto found = buses_.find(path);
    return found == buses_.end() ? nullptr : &found->second;
}

}  // namespace engine
