#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "player/actor/actor.h"
#include "story/interaction/interactable_data.h"

// The base of every usable scene object: a player's interaction finds it with a sphere overlap on
// its colliders, shows the interact prompt at its UI offset and, when the button goes down, asks it
// to TryInteract. Subclasses decide what using it does; each Interact calls the base first.
class Interactable : public engine::Component {
public:
    // ---- Operations, in this order of slots -------------------------------------------------------
    virtual void TryInteract(Actor* actor);        // Interact when CanInteract holds for `actor`
    virtual void Interact(Actor* actor);           // raises interactEvent with `actor`
    virtual bool CanInteract(Actor* actor) const;  // allowed in minigames, or none runs

    // ---- Queries ----------------------------------------------------------------------------------
    Actor::ActorEvent& interactEvent() { return _interactEvent; }
    InteractableData* interactableData() const { return _interactableData.Get(); }  // may be none
    const engine::Vector3& uiOffset() const { return _uiOffset; }
    engine::Vector3 UIPosition() const;  // the UI offset in world space: where the prompt points
    bool alignOnInteract() const { return _alignOnInteract; }
    bool canInteractInMinigames() const { return _canInteractInMinigames; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetInteractableData(InteractableData* data) { _interactableData = data; }
    void SetUIOffset(const engine::Vector3& offset) { _uiOffset = offset; }
    void SetAlignOnInteract(bool align) { _alignOnInteract = align; }
    void SetCanInteractInMinigames(bool canInteract) { _canInteractInMinigames = canInteract; }

protected:
    // The members that serve the lead player alone: false for a player other than the lead player
    // unless `allowSecondPlayer`; true for anyone else.
    static bool PassesLeadPlayerRule(const Actor* actor, bool allowSecondPlayer);

private:
    engine::Ref<InteractableData> _interactableData;  // may be none
    engine::Vector3 _uiOffset{0, 0, 0};               // the object's local space
    bool _alignOnInteract = true;                     // the character turns to face it
    bool _canInteractInMinigames = false;
    Actor::ActorEvent _interactEvent;  // with the interacting actor
};
