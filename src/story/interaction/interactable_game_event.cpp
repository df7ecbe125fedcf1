/*
 * Raises the interact event, then fires the single trigger, with the lead-player rule tested
 * before the minigame rule.
 */
#include "story/interaction/interactable_game_event.h"

void Interactable_GameEvent::Interact(Actor* actor) {
    Interactable::Interact(actor);
    _gameEventTrigger.Trigger(true);
}

bool Interactable_GameEvent::CanInteract(Actor* actor) const {
    return PassesLeadPlayerRule(actor, _allowSecondPlayer) && Interactable::CanInteract(actor);
}
