#pragma once

#include "engine/scene/component.h"
#include "player/actor/actor.h"

// Something a player can use: a component on a usable scene object. Subclasses decide what using it
// does; they call the base Interact first, so the interact event always comes before their action.
class Interactable : public engine::Component {
public:
    // ---- Virtual operations -----------------------------------------------------------------------
    virtual void Interact(Actor* actor) { _interactEvent.Invoke(actor); }  // raises interactEvent
    // False while a minigame runs, unless this object is meant for minigames.
    virtual bool CanInteract(Actor* actor);

    // ---- Events -----------------------------------------------------------------------------------
    Actor::ActorEvent& interactEvent() { return _interactEvent; }  // the actor that used it

    // ---- Authoring --------------------------------------------------------------------------------
    bool canInteractInMinigames() const { return _canInteractInMinigames; }
    void SetCanInteractInMinigames(bool can) { _canInteractInMinigames = can; }

private:
    bool _canInteractInMinigames = false;
    Actor::ActorEvent _interactEvent;
};
