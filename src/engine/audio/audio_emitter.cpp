/*
 * Plays one event at a time for its object and carries parameter values from one Play to the next.
 * Play drops the old instance, then places and sets up the new one before starting it; LateUpdate
 * keeps moving it until Stop lets it go.
 */
#include "engine/audio/audio_emitter.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/scene/transform.h"

namespace engine {

void AudioEmitter::Play() {
    Stop();
    instance_ = Audio::CreateInstance(eventPath);
    if (!instance_.IsValid()) return;
    Follow();
    // Ignoring the seek speed makes the sound begin at the kept values instead of gliding there
    // from the defaults.
    for (const auto& [name, value] : parameters_) instance_.SetParameter(name, value, true);
    instance_.Start();
}

void AudioEmitter::SetParameter(std::string_view name, float value) {
    auto kept = std::find_if(parameters_.begin(), parameters_.end(),
                             [name](const auto& parameter) { return parameter.first == name; });
    if (kept == parameters_.end())
        parameters_.emplace_back(std::string(name), value);
    else
        kept->second = value;
    instance_.SetParameter(name, value);
}

void AudioEmitter::Stop() {
    // An empty handle refuses both calls, so Stop may run repeatedly, as on disable and then
    // destroy. A sound left fading out no longer follows the object.
    instance_.Stop(allowFadeout ? AudioStopMode::AllowFadeOut : AudioStopMode::Immediate);
    instance_.Release();
    instance_ = {};
}

bool AudioEmitter::IsPlaying() const {
    AudioPlaybackState state = AudioPlaybackState::Stopped;
    return instance_.GetPlaybackState(&state) && state == AudioPlaybackState::Playing;
}

void AudioEmitter::Start() {
    if (playOnStart) Play();
}

void AudioEmitter::LateUpdate() {
    if (instance_.IsValid()) Follow();
}

void AudioEmitter::OnDisable() {
    Stop();
}

void AudioEmitter::OnDestroy() {
    Stop();
}

void AudioEmitter::Follow() {
    const Transform& place = transform();
    Audio3DAttributes attributes;
    attributes.position = place.position();
    attributes.forward = place.forward();
    attributes.up = place.up();
    instance_.Set3DAttributes(attributes);
}

}  // namespace engine
