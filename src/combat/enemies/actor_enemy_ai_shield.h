#pragma once

#include <string_view>

#include "combat/enemies/actor_enemy_ai_base.h"
#include "engine/core/timer.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Prefab;
}  // namespace engine
class Actor_Enemy_VO_Shield;

// The brain of the shield-bearing enemy. Its loop is the melee enemy's, with three differences: a
// swing of its own is never interrupted (hits then cost health and nothing else), and it waits for
// the swing to end before deciding again; hits on its front half are taken on the shield, with no
// push, and build up (0.5 a hit, falling 0.25 a second) until, past 1, the enemy is either stunned
// for 3.75 s or counters 0.1 s later, with even odds. What a shield hit costs in health is the hitbox
// root's business; this only decides the reaction.
//
// A stun always ends by its countdown: losing the target meanwhile does not cut it short, and when it
// ends with no target the enemy freezes in place. A killing hit ends the fight whatever it was doing.
class Actor_EnemyAI_Shield : public Actor_EnemyAI_Base {
public:
    static constexpr float kShieldStunSeconds = 3.75f;     // game seconds
    static constexpr float kBuildUpPerHit = 0.5f;          // per shield hit, up to kMaxBuildUp
    static constexpr float kMaxBuildUp = 2;                //
    static constexpr float kBuildUpFallPerSecond = 0.25f;  // game seconds
    static constexpr float kQuickWaitSeconds = 0.1f;       // the counter-attack's wait

    Actor_EnemyAI_Shield();

    // ---- Authoring --------------------------------------------------------------------------------
    // y: the outer attack distance (units, flat); x is unused by this kind.
    void SetAttackDistanceRange(const engine::Vector2& range) { _attackDistanceRange = range; }
    void SetAttackPrefab(const engine::Prefab* attackTemplate) { _attackPrefab = attackTemplate; }
    void SetShieldStunParticles(engine::ParticleSystem* particles);  // played as the stun starts
    void SetDizzyEffect(engine::GameObject* effect);                 // shown exactly while stunned

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // the base, then the shield voice
    void InitializeBehaviour(Actor* newActor) override;    // spawn sound, facing flag, the idle state
    void UpdateBehaviour() override;  // the base, the facing flag, the build-up's fall, the dizzy effect

    // ---- Listeners --------------------------------------------------------------------------------
    void DamageReceived(const DamageInfo& damageInfo) override;  // shield or back, unless busy
    void GainAggroReceived(Actor* target) override;              // the idle state, unless stunned
    void LoseAggroReceived(Actor* target) override;              // frozen, unless stunned

    // ---- Queries ----------------------------------------------------------------------------------
    bool InAttackRange() const { return InRange(_attackDistanceRange.y); }
    bool shieldStunned() const { return engine::TimeExceeds(_shieldStunTimer, 0); }
    float shieldStunTimer() const { return _shieldStunTimer; }  // game seconds
    float shieldStunBuildup() const { return _shieldStunBuildupTimer; }
    const DamageInfo& mostRecentDamage() const { return _mostRecentDamage; }
    // Whether a hit from `source` lands on the shield: the front half, strictly within 90 degrees of
    // the enemy's facing. A hit with no source counts as a shield hit.
    bool HitsShield(const Actor* source) const;

protected:
    virtual engine::Routine State_Chilling();
    virtual engine::Routine State_Approaching();
    virtual engine::Routine State_WaitingToAttack(bool quick);
    virtual engine::Routine State_Attacking();
    virtual engine::Routine State_Absconding();
    using Actor_EnemyAI_Base::State_GettingHit;
    virtual engine::Routine State_GettingHit(bool hitShield);
    virtual engine::Routine State_ShieldStunned();

    void EnterFirstState() override { EnterChilling(); }

    void EnterChilling() { ChangeState(State_Chilling(), "State_Chilling"); }
    void EnterApproaching() { ChangeState(State_Approaching(), "State_Approaching"); }
    void EnterWaitingToAttack(bool quick) {
        ChangeState(State_WaitingToAttack(quick), "State_WaitingToAttack");
    }
    void EnterAttacking() { ChangeState(State_Attacking(), "State_Attacking"); }
    void EnterAbsconding() { ChangeState(State_Absconding(), "State_Absconding"); }
    void EnterShieldStunned() { ChangeState(State_ShieldStunned(), "State_ShieldStunned"); }

private:
    engine::Vector2 _attackDistanceRange{0, 2};
    const engine::Prefab* _attackPrefab = nullptr;
    engine::Ref<engine::ParticleSystem> _shieldStunParticles;
    engine::Ref<engine::GameObject> _dizzyEffect;
    engine::Ref<Actor_Enemy_VO_Shield> _voShield;
    DamageInfo _mostRecentDamage;
    float _shieldStunBuildupTimer = 0;  // 0 to kMaxBuildUp
    float _shieldStunTimer = -1;        // game seconds
};
