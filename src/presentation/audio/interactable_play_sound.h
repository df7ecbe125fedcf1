#pragma once

#include "engine/audio/audio_emitter.h"
#include "engine/core/object.h"
#include "story/interaction/interactable.h"

// An object the lead player uses to play its sound (a bell, a music box).
class Interactable_PlaySound : public Interactable {
public:
    void SetEmitter(engine::AudioEmitter* emitter) { _emitter = emitter; }  // authored

    void Interact(Actor* actor) override;           // the base interaction, then the sound
    bool CanInteract(Actor* actor) const override;  // never for a player other than the lead

private:
    engine::Ref<engine::AudioEmitter> _emitter;
};
