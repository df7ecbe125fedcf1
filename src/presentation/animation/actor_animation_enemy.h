#pragma once

#include "combat/damage/damage_info.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

class Actor_Attack;
class Actor_HealthAndDeath;
class Attack;

// The base of the enemy animation drivers. It turns the attack runner's and the health's events
// into animator calls through virtual slots a kind overrides; the base itself only plays the death
// ("Die"). Like every presentation behaviour it reads and listens, and never drives gameplay.
// Without an animator the slots do nothing.
class Actor_Animation_Enemy : public ActorBehaviour {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    // The template of the model's clip slots; at initialisation the driver takes a copy of its own.
    void SetOverrideController(engine::AnimatorOverrideController* aoc);

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Animator* animator() const { return _animator.Get(); }
    // This actor's own copy once initialised; the authored template before.
    engine::AnimatorOverrideController* overrideController() const { return _aoc.Get(); }

    // ---- Behaviour calls --------------------------------------------------------------------------
    // References, then its own copy of the override controller installed on the animator.
    void InitializeBehaviour(Actor* newActor) override;
    // Listens to the attack runner (start, cancel) and the health (death, damage, revival); safe to
    // repeat, it subscribes nothing twice.
    void AssignActorReferences(Actor* newActor) override;

protected:
    // The slots, in this order; each is called by the event named beside it.
    virtual void PlayAttack(Attack* attack) { (void)attack; }                    // attackStartEvent
    virtual void CancelAttack() {}                                               // attackCancelEvent
    virtual void PlayDeath(const DamageInfo& damageInfo);                        // dieEvent: trigger "Die"
    virtual void PlayGetHit(const DamageInfo& damageInfo) { (void)damageInfo; }  // damageEvent
    virtual void PlayRevive() {}                                                 // reviveEvent

    Actor_Attack* attackRunner() const;    // may be none
    Actor_HealthAndDeath* health() const;  // may be none
    void OnDestroy() override;             // the actor's own copy of the clip slots goes with it

private:
    engine::Ref<engine::Animator> _animator;               // authored
    engine::Ref<engine::AnimatorOverrideController> _aoc;  // authored template, then own copy
    bool _ownsCopy = false;                                // _aoc is the copy made at initialisation
    engine::Ref<Actor_Attack> _attack;                     // siblings; each may be none
    engine::Ref<Actor_HealthAndDeath> _health;
};
