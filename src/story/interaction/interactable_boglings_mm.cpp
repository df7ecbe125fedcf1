/*
 * Raises the base event, then fires one trigger; a null actor gets the second.
 */
#include "story/interaction/interactable_boglings_mm.h"

#include "player/actor/actor_player.h"

void Interactable_BoglingsMM::Interact(Actor* actor) {
    Interactable::Interact(actor);
    const bool lead = actor && Actor_Player::leadPlayer() == actor;
    (lead ? _p1Trigger : _p2Trigger).Trigger(true);
}
