#pragma once

#include "combat/damage/damage_info.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_behaviour.h"

class Actor_Conversation;
class CharacterData;
class Actor_HealthAndDeath;
class Actor_Interaction;
class Actor_Movement;
class Conversation;
class ConversationAction;
class Interactable;

// The animation driver of a form or a townsperson: it turns the state and events of the actor's
// other behaviours into the parameters, layer weights and clip slots of the animated model's
// controller, squashes the model on jumps and landings and turns its head toward whoever it talks
// to. It changes no gameplay state. Without an animator it does nothing at all.
//
// The animator's parameter names are the contract with the animation assets: "MoveSpeed",
// "Sliding", "JumpBlend", "JumpIndex", "Jump", "Land", "GetHit", "Dead", "Interact",
// "Conversation", "ConversationIndex", "ConversationLoop", "ConversationFace", the "Falling"
// layer and the slots "Conversation_Base0/1" and "Conversation_Loop0/1".
class Actor_Animation : public ActorBehaviour {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    // The template of the model's clip slots; at initialisation the driver takes a copy of its own.
    void SetOverrideController(engine::AnimatorOverrideController* aoc);
    void SetHeadBone(engine::GameObject* headBone) { _headBone = headBone; }  // none: no look-at

    // ---- Queries ----------------------------------------------------------------------------------
    // The controller of the actor's animated model, or none; its transform is the model's pose.
    engine::Animator* animator() const { return _animator.Get(); }
    // This actor's own copy once initialised; the authored template before.
    engine::AnimatorOverrideController* overrideController() const { return _aoc.Get(); }
    bool lookingAt() const { return _lookingAt; }
    const engine::Vector3& lookAtPoint() const { return _lookAtPoint; }  // world space
    float fallWeight() const { return _fallWeight; }                     // 0 grounded .. 1 airborne
    float targetSquashAndStretch() const { return _targetSquashAndStretch; }
    float currentSquashAndStretch() const { return _currentSquashAndStretch; }  // 1 neutral
    int conversationClipIndex() const { return _conversationClipIndex; }        // 0 or 1

    // ---- Behaviour calls --------------------------------------------------------------------------
    // References, then its own copy of the override controller installed on the animator.
    void InitializeBehaviour(Actor* newActor) override;
    // Caches movement, health, interaction and conversation and listens to their events; again
    // after every transformation, which subscribes nothing twice.
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;      // move speed, falling, squash, lip flap
    void LateUpdateBehaviour() override;  // head look-at over the animated pose

    // ---- Operations for other behaviours ----------------------------------------------------------
    // Ends a looping conversation clip ("ConversationLoop" off); the conversation calls it when it
    // stops.
    void ResetAnimation();

protected:
    // Per-frame steps and event handlers, in their slot order; derived drivers override them.
    virtual void UpdateMoveSpeed();
    virtual void UpdateFalling();
    virtual void PlayJump();
    virtual void PlayLand();
    virtual void PlayGetHit(const DamageInfo& damageInfo);
    virtual void PlayDie(const DamageInfo& damageInfo);
    virtual void PlayRevive();
    virtual void PlayInteract(Interactable* interactable);
    virtual void ConversationActionReceived(ConversationAction* action);

    Actor_Movement* movement() const;
    Actor_Conversation* conversation() const;  // may be none
    // The factor the model's squash eases toward from now on; 1 is neutral, above 1 stretches.
    void SetSquashTarget(float factor) { _targetSquashAndStretch = factor; }
    // The actor's own transform; behaviours may sit on a child of it (a form's).
    engine::Transform& ActorTransform() const;
    // The controller under the movement's, and whether it is grounded (false without one).
    bool Grounded() const;

protected:
    void OnDestroy() override;  // the actor's own copy of the clip slots goes with it

private:
    void ReleaseCopy();
    void UpdateLipFlap();
    void StopConversationReceived(Conversation* conversation);
    // Flips the slot pair and puts the clip into its base slot; the new index.
    int NextConversationSlot(engine::AnimationClip* clip);
    // The look target's point: its head height blended with this actor's, above its position.
    void LookAtMember(const Conversation* conversation, const CharacterData* character);

    engine::Ref<engine::Animator> _animator;               // authored
    engine::Ref<engine::AnimatorOverrideController> _aoc;  // authored template, then own copy
    bool _ownsCopy = false;  // _aoc is the copy made at initialisation, released with this driver
    engine::Ref<engine::GameObject> _headBone;  // authored; may be none
    engine::Ref<Actor_Movement> _movement;      // siblings; each may be none
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_Interaction> _interaction;
    engine::Ref<Actor_Conversation> _conversation;
    int _conversationClipIndex = 0;      // slot pair holding the current conversation clip
    float _targetSquashAndStretch = 1;   // the factor the model eases toward; 1 neutral
    float _currentSquashAndStretch = 1;  // the factor applied to the model's scale
    float _startingAnimatorScale = 1;    // x of the model's local scale at initialisation
    engine::Quaternion _targetHeadRotation = engine::math::Identity();   // world space
    engine::Quaternion _currentHeadRotation = engine::math::Identity();  // world space, smoothed
    bool _lookingAt = false;
    engine::Vector3 _lookAtPoint{0, 0, 0};  // world space
    float _fallWeight = 0;                  // 0..1, the "Falling" layer's weight
    // The controller's grounded flag as this driver last read it: the controller clears its own
    // before it announces a jump, so this is what tells a jump from the ground from one in the air.
    bool _groundedBeforeJump = false;
};
