/*
 * Hands authored values to emitters; if two settings name the same parameter, the later wins.
 */
#include "engine/audio/audio_parameter_trigger.h"

namespace engine {

void AudioParameterTrigger::Apply() {
    for (const Setting& setting : settings)
        if (AudioEmitter* emitter = setting.emitter.Get())
            emitter->SetParameter(setting.parameter, setting.value);
}

}  // namespace engine
