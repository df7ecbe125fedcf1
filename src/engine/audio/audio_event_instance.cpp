/*
 * Carries out the calls on a handle, which holds nothing but an id. Each call first resolves the
 * id through Reach and answers false if that gives null. Starting, stopping and releasing are
 * passed on to AudioService; the other calls work directly on the instance's record or read its
 * catalog description. The getters accept null for a result the caller doesn't need.
 */
#include "engine/audio/audio_event_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/detail/audio_service.h"

namespace engine {
namespace {
// The live, unreleased instance of a handle, or null (no runtime, empty, released or freed).
AudioService::LiveInstance* Reach(uint64_t id) {
    // The runtime is tested before Current is called, so a handle may still be used after its
    // runtime is gone.
    if (id == 0 || !Runtime::Exists()) return nullptr;
    return Runtime::Current().Get<AudioService>().Owned(id);
}
}  // namespace

bool AudioEventInstance::IsValid() const {
    return Reach(id_) != nullptr;
}

bool AudioEventInstance::Start() {
    AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    Runtime::Current().Get<AudioService>().Start(*instance);
    return true;
}

bool AudioEventInstance::Stop(AudioStopMode mode) {
    AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    Runtime::Current().Get<AudioService>().Stop(*instance, mode);
    return true;
}

bool AudioEventInstance::Release() {
    AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    // This frees an instance that is already stopped, so the pointer must not be used afterwards.
    Runtime::Current().Get<AudioService>().Release(*instance);
    return true;
}

bool AudioEventInstance::GetPlaybackState(AudioPlaybackState* state) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    // An instance that ended but was not released still answers true, with Stopped; false means
    // that the handle reaches nothing.
    if (state) *state = instance->record.state;
    return true;
}

bool AudioEventInstance::Set3DAttributes(const Audio3DAttributes& attributes) {
    AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    // All four vectors are replaced together, so a caller changing only one should read the others
    // first.
    instance->record.attributes = attributes;
    return true;
}

bool AudioEventInstance::Get3DAttributes(Audio3DAttributes* attributes) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    if (attributes) *attributes = instance->record.attributes;
    return true;
}

bool AudioEventInstance::SetVolume(float volume) {
    AudioService::LiveInstance* instance = Reach(id_);
    // Only the lower end is checked: 1.5 is stored as given.
    if (!instance || !std::isfinite(volume) || volume < 0) return false;
    instance->record.volume = volume;
    return true;
}

bool AudioEventInstance::GetVolume(float* volume) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    if (volume) *volume = instance->record.volume;
    return true;
}

bool AudioEventInstance::SetParameter(std::string_view name, float value, bool ignoreSeekSpeed) {
    AudioService::LiveInstance* instance = Reach(id_);
    // A NaN would pass through the clamp below unchanged and then spoil the playing value, so it
    // is refused here.
    if (!instance || !std::isfinite(value)) return false;
    std::vector<AudioInstanceRecord::Parameter>& parameters = instance->record.parameters;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        // The record's parameters were created from the description's in the same order, so one
        // index serves both.
        const AudioParameterDescription& description = instance->description->parameters[i];
        // With a range of 0 to 10, setting 12 stores 10. If the seek speed is 5, the playing value
        // stays where it was until OnEndOfFrame moves it by 5 per second.
        parameters[i].value = std::clamp(value, description.minimum, description.maximum);
        if (ignoreSeekSpeed || description.seekSpeed <= 0) parameters[i].finalValue = parameters[i].value;
        return true;
    }
    return false;
}

bool AudioEventInstance::GetParameter(std::string_view name, float* value, float* finalValue) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    const AudioInstanceRecord::Parameter* parameter = instance->record.FindParameter(name);
    if (!parameter) return false;
    if (value) *value = parameter->value;
    if (finalValue) *finalValue = parameter->finalValue;
    return true;
}

bool AudioEventInstance::GetPath(std::string* path) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    if (path) *path = instance->record.path;
    return true;
}

bool AudioEventInstance::GetLength(int* milliseconds) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    // The length comes from the description, as the record holds only the position reached.
    if (milliseconds) *milliseconds = instance->description->lengthMs;
    return true;
}

bool AudioEventInstance::GetParameterDescriptionCount(int* count) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    if (!instance) return false;
    if (count) *count = static_cast<int>(instance->description->parameters.size());
    return true;
}

bool AudioEventInstance::GetParameterDescriptionByIndex(int index, std::string* name) const {
    const AudioService::LiveInstance* instance = Reach(id_);
    // The index is compared as a signed number, so a negative one is caught before the cast to
    // size_t would make it huge.
    if (!instance || index < 0 || index >= static_cast<int>(instance->description->parameters.size()))
        return false;
    if (name) *name = instance->description->parameters[static_cast<size_t>(index)].name;
    return true;
}

}  // namespace engine
