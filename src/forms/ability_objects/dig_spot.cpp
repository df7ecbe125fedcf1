/*
 * Links a dig spot to the sniff behaviour of the actor in it: triggering hands that behaviour this
 * spot, resetting clears it, and Dig pays out the reward.
 */
#include "forms/ability_objects/dig_spot.h"

#include "forms/abilities/actor_sniff.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"

using Corvo::Common::GameEvents::GameEventManager;

bool DigSpot::CanTrigger(Actor* actor) {
    if (_dug) return false;
    return TriggerObject::CanTrigger(actor);
}

void DigSpot::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (!actor) return;
    if (Actor_Sniff* sniff = actor->GetBehaviour<Actor_Sniff>()) sniff->SetCurrentDigSpot(this);
}

void DigSpot::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (!actor) return;
    if (Actor_Sniff* sniff = actor->GetBehaviour<Actor_Sniff>()) sniff->SetCurrentDigSpot(nullptr);
}

void DigSpot::Dig() {
    if (_dug) return;
    // Set before the events run, so a Dig they might cause finds the spot already dug and pays
    // nothing twice.
    _dug = true;
    if (engine::ParticleSystem* particles = _particles.Get()) particles->Stop();
    GameEventManager::ExecuteTriggerList(_gameEvents);
}
