#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor.h"
#include "story/interaction/interactable_data.h"

class Interactable;

// Carries the interactable an actor has started to use.
class InteractionEvent : public Corvo::Common::Utility::SecureEvent<Interactable*> {
public:
    InteractionEvent() = default;
};

// The base of every usable object. Subclasses decide what using it does; the base only tells its
// listeners who used it.
class Interactable : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetInteractableData(InteractableData* data) { _interactableData = data; }
    void SetCanInteractInMinigames(bool canInteract) { _canInteractInMinigames = canInteract; }

    // ---- Queries ----------------------------------------------------------------------------------
    InteractableData* interactableData() const { return _interactableData.Get(); }  // may be none
    bool canInteractInMinigames() const { return _canInteractInMinigames; }
    Actor::ActorEvent& interactEvent() { return _interactEvent; }  // with the actor that used it

    // ---- Use --------------------------------------------------------------------------------------
    void TryInteract(Actor* actor);          // Interact when CanInteract allows
    virtual void Interact(Actor* actor);     // raises interactEvent with the actor
    virtual bool CanInteract(Actor* actor);  // allowed in minigames, or no minigame runs

private:
    engine::Ref<InteractableData> _interactableData;  // authored
    bool _canInteractInMinigames = false;             // authored
    Actor::ActorEvent _interactEvent;
};
