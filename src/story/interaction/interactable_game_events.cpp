/*
 * Raises the interact event, then hands the whole stored list to the event manager; use needs both
 * the lead-player and minigame rules to pass.
 */
#include "story/interaction/interactable_game_events.h"

#include "foundation/gameevents/game_event_manager.h"

void Interactable_GameEvents::Interact(Actor* actor) {
    Interactable::Interact(actor);
    Corvo::Common::GameEvents::GameEventManager::Execute(_gameEventTriggers);
}

bool Interactable_GameEvents::CanInteract(Actor* actor) const {
    return PassesLeadPlayerRule(actor, _allowSecondPlayer) && Interactable::CanInteract(actor);
}
