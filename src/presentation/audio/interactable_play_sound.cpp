/*
 * Plays the emitter's sound after the base interaction, which needs both the lead-player rule and
 * the base check to pass.
 */
#include "presentation/audio/interactable_play_sound.h"

void Interactable_PlaySound::Interact(Actor* actor) {
    Interactable::Interact(actor);
    if (engine::AudioEmitter* emitter = _emitter.Get()) emitter->Play();
}

bool Interactable_PlaySound::CanInteract(Actor* actor) const {
    return PassesLeadPlayerRule(actor, false) && Interactable::CanInteract(actor);
}
