#pragma once

#include <vector>

#include "engine/audio/audio_parameter_trigger.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

class TriggerObject;
class TriggerObject_FmodAction;

// The parent of a group of nested parameter volumes (TriggerObject_FmodAction on it and below it).
// The volume entered last holds: leaving it applies the one entered before it again, and leaving
// them all applies the general parameters after a delay in game seconds, unless a volume is
// entered first.
class FMOD_TriggerEvent : public engine::Component {
public:
    void SetFMODTrigger(engine::AudioParameterTrigger* trigger) { _fmodTrigger = trigger; }  // authored
    void SetPlayerAfterSeconds(float seconds) { _playerAfterSeconds = seconds; }             // authored

    void AddTrigger(TriggerObject* volume);  // a volume entered: pushed, the pending delay cancelled
    void TriggerPreviousEvent(TriggerObject* volume);  // a volume left
    void PlayAfterSeconds();                           // the general parameters after the delay

    const std::vector<engine::Ref<TriggerObject_FmodAction>>& triggerCache() const { return _triggerCache; }

private:
    void Awake() override;  // collects the volumes and listens to their enter and exit events
    engine::Routine TriggerParams();

    engine::Ref<engine::AudioParameterTrigger> _fmodTrigger;  // the general parameters
    float _playerAfterSeconds = 0;                            // game seconds
    std::vector<engine::Ref<TriggerObject_FmodAction>> _triggerObjects;
    std::vector<engine::Ref<TriggerObject_FmodAction>> _triggerCache;  // entered, most recent last
    engine::RoutineHandle _timerRoutine;
};
