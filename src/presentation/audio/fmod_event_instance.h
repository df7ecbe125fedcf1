#pragma once

#include <string>

#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

// Runs one long-lived instance of its emitter's event for as long as the component lives, after a
// delay in game seconds, and registers it so that the parameter game event reaches it. Only the
// emitter's path is used; the emitter itself is never played from here.
class FMOD_EventInstance : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    // Empty until the delay has run out.
    const engine::AudioEventInstance& eventInstance() const { return _eventInstance; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetFMODEvent(engine::AudioEmitter* emitter) { _fmodEvent = emitter; }
    void SetInitializeAfterSeconds(float seconds) { _initializeAfterSeconds = seconds; }

private:
    void Start() override;      // the delay runs on the shared routine host
    void OnDestroy() override;  // deregisters, stops with fade-out, releases

    static engine::Routine Initialize(engine::Ref<FMOD_EventInstance> self, float delay);

    engine::Ref<engine::AudioEmitter> _fmodEvent;  // names the event by its path
    float _initializeAfterSeconds = 0;             // game seconds
    engine::AudioEventInstance _eventInstance;
    // The path the instance was registered under: the emitter may change or go before this
    // component does, and a deregistration under another path would leave a dead entry behind.
    std::string _eventPath;
    engine::RoutineHandle _initializeRoutine;
};
