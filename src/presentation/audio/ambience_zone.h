#pragma once

#include "engine/audio/audio_emitter.h"
#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"

// A volume whose ambience plays while actors come and go: an entry starts it unless it plays, and
// it lingers for a while (game seconds) after an actor has left, so a step out and back in never
// cuts it.
class AmbienceZone : public TriggerObject {
public:
    static constexpr float kDefaultExtraTimeLength = 10;  // game seconds

    void SetStudioEventEmitter(engine::AudioEmitter* emitter) { _studioEventEmitter = emitter; }  // authored
    void SetExtraTimeLength(float seconds) { _extraTimeLength = seconds; }                        // authored

    void TriggerAction(Actor* actor) override;  // plays unless playing; cancels a pending stop
    void ResetAction(Actor* actor) override;    // the lingering starts

private:
    void Update() override;     // stops the ambience once it has lingered long enough
    void OnDestroy() override;  // stops a playing ambience

    engine::Ref<engine::AudioEmitter> _studioEventEmitter;
    bool _exitedZone = false;
    float _extraTimer = 0;  // game seconds since the leaving, held at the length + 1
    float _extraTimeLength = kDefaultExtraTimeLength;
};
