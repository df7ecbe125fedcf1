#pragma once

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/interaction/button_prompt.h"
#include "story/interaction/interactable.h"

class Actor_ButtonPrompt;
class Actor_Input;
class Actor_Movement;

// Carries the interactable an actor interacts with.
class InteractionEvent : public Corvo::Common::Utility::SecureEvent<Interactable*> {
public:
    InteractionEvent() = default;
};

// A player's use of interactable objects. Every frame it hovers the nearest usable interactable
// around its interaction point and shows the interact prompt over it; when the interact button goes
// down it runs a half-second interaction that holds the character still, turns him toward the
// object and uses it. Others read `interacting`: abilities, attacks, form switches, the phone and
// conversations hold back while it is set.
class Actor_Interaction : public ActorBehaviour {
public:
    static constexpr int kInputBlockFrames = 10;        // renewed every frame of an interaction
    static constexpr float kTurnSmoothing = 10;         // hundredths of a second
    static constexpr const char* kTag = "Interaction";  // tag of its prompt and its requests
    static constexpr const char* kInteractButton = "Character.Interact";

    // ---- Queries ----------------------------------------------------------------------------------
    bool interacting() const;  // the interaction routine runs
    Interactable* hoverInteractable() const { return _hoverInteractable.Get(); }        // chosen this frame
    ButtonPrompt* interactButtonPrompt() const { return _interactButtonPrompt.get(); }  // or none
    InteractionEvent& interactEvent() { return _interactEvent; }

    // ---- Operations, in this order of slots -------------------------------------------------------
    // The guard: false with nothing hovered, airborne or on a slope, and while a state of
    // kInteractionGate holds (busy with the heavy object only outside the cooking game).
    virtual bool CanInteract() const;
    static const Gate kInteractionGate;  // the states that refuse an interaction
    // Raises interactEvent, turns the mover's input yaw toward the object when it aligns, then asks
    // the object to TryInteract with this actor.
    virtual void Interact(Interactable* interactable);
    virtual void StartInteraction(Interactable* interactable);  // stops a running one first
    virtual void StopInteraction();                             // ends the routine and its requests
    // Half a second of game time, the frame of the press the first; the input it blocks stays
    // blocked for kInputBlockFrames past its end.
    virtual engine::Routine InteractionRoutine(engine::Ref<Interactable> interactable);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // the siblings the guard and the routine use
    void InitializeBehaviour(Actor* newActor) override;    // reserves the search's lists
    void UpdateBehaviour() override;                       // the search, the prompt and the press
    void TerminateBehaviour() override;                    // stops the interaction, drops the prompt

    // ---- Authoring --------------------------------------------------------------------------------
    // The search centre; its local x scale is the search radius in metres.
    void SetInteractionPoint(engine::Transform* interactionPoint);

private:
    struct Candidate {
        Interactable* interactable;
        float distance;  // metres from the interaction point to the object
    };

    void Search();
    void DestroyPrompt() { _interactButtonPrompt.reset(); }
    float HeadingTo(const Interactable& interactable) const;  // degrees of yaw, atan2(dx, dz)

    engine::Ref<engine::GameObject> _interactionPoint;  // authored
    engine::LogOnce _noInteractionPoint;

    // Siblings, cached by AssignActorReferences; each may be none (then it never blocks).
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;

    engine::RoutineHandle _interactionRoutine;  // the running interaction, if any
    bool _startingInteraction = false;          // its first step runs inside StartRoutine
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<ButtonPrompt> _interactButtonPrompt;
    engine::Ref<Interactable> _hoverInteractable;
    InteractionEvent _interactEvent;

    int _searchMask = 0;                   // "Ground" and "Actor", looked up when it initialises
    std::vector<engine::Collider*> _hits;  // the search's scratch lists, reserved once
    std::vector<Candidate> _candidates;
};
