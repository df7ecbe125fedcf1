#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_event_instance.h"
#include "engine/scene/component.h"

namespace engine {

// A scene component that plays one event at its object: designers set the path, code plays and
// stops it. While it plays, the sound follows the object. Disabling or destroying it stops the sound.
class AudioEmitter : public Component {
public:
    // ---- Settings ---------------------------------------------------------------------------------
    std::string eventPath;     // an empty path plays nothing
    bool allowFadeout = true;  // Stop lets the event fade out rather than cutting it
    bool playOnStart = false;  // plays when the component starts

    // ---- Commands ---------------------------------------------------------------------------------
    // Starts a new instance at the object; one still sounding from an earlier Play is stopped first.
    void Play();
    void Stop();             // by allowFadeout; the instance is released
    bool IsPlaying() const;  // the last Play's instance is playing (not stopped, not fading out)
    // Sets the parameter on the sounding instance and keeps it for every later Play; a name the
    // event lacks is kept but changes nothing.
    void SetParameter(std::string_view name, float value);

    const AudioEventInstance& instance() const { return instance_; }  // empty until played

private:
    void Start() override;
    void LateUpdate() override;  // the sound follows the object
    void OnDisable() override;
    void OnDestroy() override;
    void Follow();

    AudioEventInstance instance_;
    std::vector<std::pair<std::string, float>> parameters_;  // set so far, applied at each Play
};

}  // namespace engine
