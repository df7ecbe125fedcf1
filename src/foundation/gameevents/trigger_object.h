#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class Actor;
class TriggerObject;

// Carries the volume that fired or that an actor left.
class TriggerObjectEvent : public Corvo::Common::Utility::SecureEvent<TriggerObject*> {};

// A trigger volume: a scene object with a collider on the physics layer "Trigger" and this
// component (or one of its family: camera zones, death boxes, collectables, water, music zones...).
// A volume detects nothing itself: the detector behaviour of each actor that can set it off
// (Actor_TriggerObjects) tells it when that actor enters, stays and leaves.
//
// A volume fires once per actor: after it has fired for an actor it does not fire for that actor
// again until the actor has left, and then only when it is resettable. Actors are held by handle,
// so an actor destroyed inside is simply forgotten, and a new actor never inherits its place.
class TriggerObject : public engine::Component {
public:
    // ---- Called by the detector ---------------------------------------------------------------------
    void Trigger(Actor* actor);       // the actor entered: when CanTrigger, remembers it and acts
    void ResetTrigger(Actor* actor);  // the actor left: raises triggerExitEvent, then resets for it
    void ForceReset();                // ResetAction with no actor; subclasses reset their own state
    void ReArm();                     // forgets every actor it fired for: it can fire again for any

    // ---- Virtual operations, in slot order (subclasses call the base first) -----------------------
    // False for an actor it has fired for, for a second local player when it admits the lead player
    // only, and while a minigame runs when it is not meant for minigames.
    virtual bool CanTrigger(Actor* actor);
    virtual void UpdateInTrigger(Actor* /*actor*/) {}  // every frame inside, from the frame after entry
    virtual void TriggerAction(Actor* actor);          // raises triggerEvent; remembers the actor
    virtual void ResetAction(Actor* actor);            // forgets the actor (nothing for none)

    // ---- Settings ---------------------------------------------------------------------------------
    bool resettable() const { return _resettable; }
    void SetResettable(bool resettable) { _resettable = resettable; }
    bool player1Only() const { return _player1Only; }
    void SetPlayer1Only(bool player1Only) { _player1Only = player1Only; }
    bool canTriggerInMinigames() const { return _canTriggerInMinigames; }
    void SetCanTriggerInMinigames(bool can) { _canTriggerInMinigames = can; }

    // ---- State and events -------------------------------------------------------------------------
    bool HasTriggeredFor(const Actor* actor) const;  // fired for it and not yet forgotten
    Actor* lastActor() const;                        // the actor that set it off last, or none
    TriggerObjectEvent& triggerEvent() { return _triggerEvent; }
    TriggerObjectEvent& triggerExitEvent() { return _triggerExitEvent; }

private:
    void ForgetDestroyedActors();

    bool _resettable = true;                           // a leave forgets that it fired for the actor
    bool _player1Only = false;                         // only the lead player and actors that are not players
    bool _canTriggerInMinigames = true;                // false: inert while a minigame runs
    std::vector<engine::Ref<Actor>> _triggeredActors;  // fired for and not yet forgotten; each once
    engine::Ref<Actor> _actor;                         // set it off last
    TriggerObjectEvent _triggerEvent;                  // raised by the base action with this volume
    TriggerObjectEvent _triggerExitEvent;              // raised at every leave of a detected actor
};
