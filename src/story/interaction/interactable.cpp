/*
 * Gates use behind CanInteract and reports it through the interact event; calling Interact
 * directly skips the gate.
 */
#include "story/interaction/interactable.h"

#include "engine/scene/transform.h"
#include "player/actor/actor_player.h"
#include "story/activities/minigames.h"

void Interactable::TryInteract(Actor* actor) {
    if (CanInteract(actor)) Interact(actor);
}

void Interactable::Interact(Actor* actor) {
    _interactEvent.Invoke(actor);
}

bool Interactable::CanInteract(Actor*) const {
    return _canInteractInMinigames || !Minigames::inMinigame();
}

engine::Vector3 Interactable::UIPosition() const {
    return transform().TransformPoint(_uiOffset);
}

// A missing actor and an actor without Actor_Player both pass; only a known player who is not the
// lead is refused.
bool Interactable::PassesLeadPlayerRule(const Actor* actor, bool allowSecondPlayer) {
    if (allowSecondPlayer || !actor) return true;
    const Actor_Player* player = actor->GetBehaviour<Actor_Player>();
    return !player || player->isLeadPlayer();
}
