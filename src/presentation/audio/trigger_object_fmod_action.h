#pragma once

#include "engine/audio/audio_parameter_trigger.h"
#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"

// A volume that applies the parameter trigger on its own object when an actor enters. Grouped under
// an FMOD_TriggerEvent, the enclosing volume's parameters come back when an inner one is left.
class TriggerObject_FmodAction : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the base action (enter event), then the parameters
    void TriggerParameters();                   // applies them, with a development log line

private:
    void Awake() override;  // finds the parameter trigger on this object

    engine::Ref<engine::AudioParameterTrigger> _fmodTrigger;
};
