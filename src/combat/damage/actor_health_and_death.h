#pragma once

#include <utility>
#include <vector>

#include "combat/damage/damage_info.h"
#include "combat/damage/damage_team.h"
#include "combat/damage/hitbox_root.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "foundation/events/float_event.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

// The health of anything that can be hurt: players, enemies and bosses. It takes the hits of its
// actor's hitbox roots, regenerates after a quiet time, counts as staggering for a short window after
// each hit, dies at (about) zero and can be revived. The movers and many abilities read `dead` and
// `staggering` to refuse their actions.
class Actor_HealthAndDeath : public ActorBehaviour {
public:
    static constexpr float kDeathThreshold = 0.0001f;    // health at or below this is dead
    static constexpr float kDeathParticlesSeconds = 10;  // how long detached death particles live

    // ---- Queries ----------------------------------------------------------------------------------
    float currentHealth() const { return _currentHealth; }  // may exceed maxHealth after healing
    float maxHealth() const { return _maxHealth; }
    bool dead() const { return _dead; }
    bool staggering() const { return _staggering; }             // within the stagger time of damage
    bool hasBeenDamaged() const { return _hasBeenDamaged; }     // since initialisation
    float timeSinceDamage() const { return _timeSinceDamage; }  // seconds since damage above zero
    bool destroyOnDie() const { return _destroyOnDie; }         // the object is removed after death
    // The receivers whose hits this health takes: the main one (may be none) and a list.
    HitboxRoot* hitboxRoot() const { return _hitboxRoot.Get(); }
    const std::vector<engine::Ref<HitboxRoot>>& hitboxRoots() const { return _hitboxRoots; }
    // The side of the first listed root, else of the main one; Neutral without any.
    DamageTeam damageTeam() const;

    // ---- Events -----------------------------------------------------------------------------------
    DamageInfoEvent& damageEvent() { return _damageEvent; }  // every hit taken, as taken
    DamageInfoEvent& dieEvent() { return _dieEvent; }        // after the damage event of the killing hit
    Corvo::Common::Utility::SecureEvent<>& reviveEvent() { return _reviveEvent; }
    Corvo::Common::Utility::FloatEvent& dotEvent() { return _dotEvent; }  // raw negative health changes

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // full health, alive, undamaged
    void AssignActorReferences(Actor* newActor) override;  // listens to every root's hits
    void UpdateBehaviour() override;  // timers, regeneration, stagger, removal after death

    // ---- Damage, healing, death -------------------------------------------------------------------
    virtual bool CanReceiveDamage() const { return !_dead; }
    // A hit: a player's damage is reduced by the Health stat (a quarter at its maximum) and is zero in
    // god mode; health falls by the amount, the damage event is raised and a hit that leaves
    // kDeathThreshold or less kills. A negative or non-finite amount is an error (logged): a negative
    // one counts as 0, a non-finite one is dropped.
    virtual void DamageReceived(const DamageInfo& damageInfo);
    // Damage over time (negative) or healing (positive, with no upper limit); keeps the regeneration
    // timer running. A non-finite amount is an error (logged) and changes nothing.
    virtual void ChangeHealth(float amount);
    virtual void Die(const DamageInfo& damageInfo);  // health 0, dead, dieEvent
    virtual void Revive() { Revive(1); }
    virtual void Revive(float fraction);  // health = fraction of the maximum, alive, reviveEvent
    void TryRevive(float fraction);       // Revive only while dead
    void SetMaxHealth(float value) { _maxHealth = value; }  // current health stays

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRecharge(float waitTime, float rate) {
        _rechargeWaitTime = waitTime;
        _rechargeRate = rate;
    }
    void SetStaggerTime(float seconds) { _staggerTime = seconds; }
    void SetDestroyOnDie(bool destroyOnDie, float timeAfterDeath = 0.5f) {
        _destroyOnDie = destroyOnDie;
        _timeAfterDeath = timeAfterDeath;
    }
    // Played where the body lies when it is removed, then left to run out on their own.
    void SetDeathParticles(engine::ParticleSystem* particles) { _deathParticles = particles; }
    void SetHitboxRoots(HitboxRoot* main, std::vector<engine::Ref<HitboxRoot>> roots = {}) {
        _hitboxRoot = main;
        _hitboxRoots = std::move(roots);
    }

protected:
    bool isPlayer() const { return _isPlayer; }
    float staggerTime() const { return _staggerTime; }

private:
    void Subscribe(HitboxRoot* root);
    float PlayerDamageFactor() const;  // 1 at Health 0 down to 0.25 at its maximum
    void RemoveAfterDeath();

    float _maxHealth = 100;               // authored
    float _rechargeWaitTime = 5;          // seconds after the last damage before regenerating
    float _rechargeRate = 10;             // health per second
    engine::Ref<HitboxRoot> _hitboxRoot;  // may be none
    std::vector<engine::Ref<HitboxRoot>> _hitboxRoots;
    float _staggerTime = 0.5f;  // seconds after damage that count as staggering
    bool _destroyOnDie = false;
    float _timeAfterDeath = 0.5f;                         // seconds between death and removal
    engine::Ref<engine::ParticleSystem> _deathParticles;  // may be none
    float _timeSinceDie = 0;                              // seconds, while dead
    bool _isPlayer = false;                               // the actor has an Actor_Player
    bool _removed = false;                                // removal after death has been ordered
    float _timeSinceDamage = 0;                           // seconds, capped at the recharge wait + 100
    float _currentHealth = 0;
    bool _dead = false;
    bool _staggering = false;
    bool _hasBeenDamaged = false;
    bool _hitSinceStart = false;  // a hit above zero since initialisation: only then can it stagger
    DamageInfoEvent _damageEvent;
    DamageInfoEvent _dieEvent;
    Corvo::Common::Utility::SecureEvent<> _reviveEvent;
    Corvo::Common::Utility::FloatEvent _dotEvent;
};
