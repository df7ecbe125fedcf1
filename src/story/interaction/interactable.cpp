#include "story/interaction/interactable.h"

#include "story/activities/minigames.h"

void Interactable::TryInteract(Actor* actor) {
    if (CanInteract(actor)) Interact(actor);
}

void Interactable::Interact(Actor* actor) {
    _interactEvent.Invoke(actor);
}

bool Interactable::CanInteract(Actor*) {
    return _canInteractInMinigames || !Minigames::inMinigame();
}
