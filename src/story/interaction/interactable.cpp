#include "story/interaction/interactable.h"

#include "story/activities/minigames.h"

bool Interactable::CanInteract(Actor* /*actor*/) {
    return _canInteractInMinigames || !Minigames::inMinigame();
}
