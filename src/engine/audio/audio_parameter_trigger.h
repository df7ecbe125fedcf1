#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {

// A designers' list of emitter parameters to set together: Apply writes each value to its emitter
// (AudioEmitter::SetParameter), in the list's order. An emitter gone meanwhile is passed over.
class AudioParameterTrigger : public Component {
public:
    struct Setting {
        Ref<AudioEmitter> emitter;
        std::string parameter;
        float value = 0;
    };

    void Apply();

    std::vector<Setting> settings;  // authored
};

}  // namespace engine
