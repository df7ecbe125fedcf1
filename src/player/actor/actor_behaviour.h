#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "player/actor/gate_states.h"

class Actor;

// One concern of a character (its mover, its input, one ability, its sounds), attached to the
// actor's object or to a child of it. The actor drives every call below, in its list order and
// whether or not this component is enabled; the engine itself never calls a behaviour per frame.
//
// Conventions for subclasses: an override of InitializeBehaviour or AssignActorReferences calls the
// base first (the base InitializeBehaviour sets `initialized`, and the actor makes no frame calls to
// a behaviour that is not initialised). AssignActorReferences runs again after every change of the
// actor's behaviour set, so it only caches siblings (GetBehaviour) and subscribes, and must be safe
// to repeat.
class ActorBehaviour : public engine::Component {
public:
    // Lifecycle, called by the actor.
    virtual void InitializeBehaviour(Actor* newActor);    // once: references, then sets `initialized`
    virtual void AssignActorReferences(Actor* newActor);  // after every change of the behaviour set
    virtual void UpdateBehaviour() {}                     // per frame
    virtual void LateUpdateBehaviour() {}                 // after all frame updates
    virtual void FixedUpdateBehaviour() {}                // per fixed physics step
    virtual void TerminateBehaviour() {}                  // actor destroyed, or removed from it
    virtual void SaveBehaviourState() {}
    virtual void LoadBehaviourState() {}
    virtual void DebugBehaviour() {}  // per frame, right after UpdateBehaviour, while the actor debugs

    // Queries.
    Actor* actor() const { return actor_.Get(); }  // none before the first AssignActorReferences
    bool initialized() const { return initialized_; }
    template <class T>
    T* GetBehaviour() const;  // the actor's GetBehaviour<T>; none without an actor (defined in actor.h)
    // The gate's answer from the actor's live gate states; without an actor only the game-wide
    // states can refuse.
    bool GateAllows(const Gate& gate) const;

protected:
    void SetInitialized(bool initialized);

private:
    friend class Actor;
    void UpdateAndDebug();  // the update of a debugging actor: the debug step follows, unless destroyed

    engine::Ref<Actor> actor_;  // written only by AssignActorReferences
    bool initialized_ = false;
};

// GetBehaviour<T> needs the whole Actor; this brings it in for files that include only this header.
#include "player/actor/actor.h"
