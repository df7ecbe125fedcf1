/*
 * Binds an enemy's attack and health events to virtual slots and gives its animator a private set
 * of clip slots. The override controller starts as an authored template and is replaced by a copy
 * at initialisation; _ownsCopy records which of the two _aoc refers to, and so whether this object
 * has to unload it.
 */
#include "presentation/animation/actor_animation_enemy.h"

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/runtime/runtime.h"
#include "player/actor/actor.h"

void Actor_Animation_Enemy::SetOverrideController(engine::AnimatorOverrideController* aoc) {
    // Only a copy made here is unloaded; an authored template may be in use by other enemies.
    // Clearing the flag lets the next InitializeBehaviour copy the new template.
    if (_ownsCopy) engine::Assets::Unload(_aoc.Get());
    _ownsCopy = false;
    _aoc = aoc;
}

void Actor_Animation_Enemy::OnDestroy() {
    if (_ownsCopy) engine::Assets::Unload(_aoc.Get());
    _ownsCopy = false;
}

void Actor_Animation_Enemy::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Clip slots are written per actor: a shared template would hand one enemy's clip to every
    // other enemy built from it.
    if (const engine::AnimatorOverrideController* source = _aoc.Get(); source && !_ownsCopy) {
        // The flag set with the copy keeps a repeated initialisation from copying the copy and
        // losing track of the first one.
        _aoc = engine::AnimatorOverrideController::CreateCopy(*source);
        _ownsCopy = true;
    }
    // Installed after the copying step, so the animator gets the private copy and not the
    // template.
    if (engine::Animator* animator = _animator.Get(); animator && _aoc)
        animator->SetRuntimeAnimatorController(_aoc.Get());
}

void Actor_Animation_Enemy::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _attack = GetBehaviour<Actor_Attack>();
    _health = GetBehaviour<Actor_HealthAndDeath>();
    if (Actor_Attack* runner = _attack.Get()) {
        runner->attackStartEvent().AddListener(this, &Actor_Animation_Enemy::PlayAttack);
        runner->attackCancelEvent().AddListener(this, &Actor_Animation_Enemy::CancelAttack);
    }
    if (Actor_HealthAndDeath* h = _health.Get()) {
        h->dieEvent().AddListener(this, &Actor_Animation_Enemy::PlayDeath);
        h->damageEvent().AddListener(this, &Actor_Animation_Enemy::PlayGetHit);
        h->reviveEvent().AddListener(this, &Actor_Animation_Enemy::PlayRevive);
    }
}

void Actor_Animation_Enemy::PlayDeath(const DamageInfo&) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Die");
}

Actor_Attack* Actor_Animation_Enemy::attackRunner() const {
    return _attack.Get();
}

Actor_HealthAndDeath* Actor_Animation_Enemy::health() const {
    return _health.Get();
}
