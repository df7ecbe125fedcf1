#pragma once

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "forms/abilities/busy_abilities.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/interaction/button_prompt.h"
#include "story/interaction/interactable.h"

class Actor_ButtonPrompt;
class Actor_CellPhone;
class Actor_Conversation;
class Actor_CrystalBridge;
class Actor_CrystalShield;
class Actor_DeathReset;
class Actor_Dodge;
class Actor_FireShoot;
class Actor_Grapple;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Movement;
class Actor_Scooter;
class Actor_Teleport;
class Actor_Transformation;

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
    static constexpr float kAfterFireShot = 0.5f;  // seconds after the fire stream before a use

    // ---- Queries ----------------------------------------------------------------------------------
    bool interacting() const;  // the interaction routine runs
    Interactable* hoverInteractable() const { return _hoverInteractable.Get(); }        // chosen this frame
    ButtonPrompt* interactButtonPrompt() const { return _interactButtonPrompt.get(); }  // or none
    InteractionEvent& interactEvent() { return _interactEvent; }

    // ---- Operations, in this order of slots -------------------------------------------------------
    // The guard: false with nothing hovered and while anything the character does rules out an
    // interaction (airborne, on a slope, dead or downed, in a conversation that stops gameplay, busy
    // with an ability, a traversal or the phone, paused, in a cutscene, already interacting).
    virtual bool CanInteract() const;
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
    BusyAbilities _busyAbilities;  // the abilities and moves that hold him busy
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_Dodge> _dodge;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_Grapple> _grapple;
    engine::Ref<Actor_FireShoot> _fireShoot;
    engine::Ref<Actor_DeathReset> _deathReset;
    engine::Ref<Actor_CrystalBridge> _crystalBridge;
    engine::Ref<Actor_CrystalShield> _crystalShield;
    engine::Ref<Actor_CellPhone> _cellPhone;
    engine::Ref<Actor_Scooter> _scooter;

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
