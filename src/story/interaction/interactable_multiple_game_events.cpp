/*
 * Raises the interact event first, then has the event manager execute the stored list; a refused
 * second player never gets as far as the minigame check.
 */
#include "story/interaction/interactable_multiple_game_events.h"

#include "foundation/gameevents/game_event_manager.h"

void Interactable_MultipleGameEvents::Interact(Actor* actor) {
    Interactable::Interact(actor);
    Corvo::Common::GameEvents::GameEventManager::Execute(_gameEventsToTrigger);
}

bool Interactable_MultipleGameEvents::CanInteract(Actor* actor) const {
    return PassesLeadPlayerRule(actor, _allowSecondPlayer) && Interactable::CanInteract(actor);
}
