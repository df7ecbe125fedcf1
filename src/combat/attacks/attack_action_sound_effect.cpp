/*
 * Plays a one-shot sound when the step triggers, at a position read at that moment.
 */
#include "combat/attacks/attack_action_sound_effect.h"

#include "combat/attacks/attack.h"
#include "engine/audio/audio.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"

void AttackAction_SoundEffect::TriggerEvent() {
    AttackAction_Event::TriggerEvent();
    const Attack* attack = parentAttack();
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    // Falls back from the actor to the attack and then to this step, so there is a position even
    // without an attack.
    const engine::Vector3 at = actor ? actor->transform().position()
                                     : (attack ? attack->transform().position() : transform().position());
    engine::Audio::PlayOneShot(_sound, at);
}
