#pragma once

#include <string_view>

#include "combat/enemies/actor_enemy_ai_base.h"
#include "engine/core/timer.h"

namespace engine {
class Prefab;
}

// The brain of the ordinary melee enemy: it stands a moment, walks up to its target, waits, strikes
// with its one attack template and then backs off, strikes again or repositions. Hits knock it back
// (a shock-stun hit also holds it for the stun and spreads to its neighbours), a grapple stuns it,
// losing its target freezes it. Every state is entered through its virtual state operation, so a
// kind that replaces one replaces it wherever this one enters it.
//
// With a voice it speaks: the spawn sound when it spawns and once in each idle spell, the attack
// sound half a second before a wait ends in a strike, and the die sound on entering the dead state
// (after the knock-back's own, each with its own chance).
class Actor_EnemyAI_Simple : public Actor_EnemyAI_Base {
public:
    static constexpr float kAttackWaitSeconds = 1.5f;  // game seconds before deciding again
    static constexpr float kShockStunSeconds = 3;      // game seconds
    static constexpr float kShockCheckSeconds = 0.1f;  // into the knock-back

    Actor_EnemyAI_Simple();

    // ---- Authoring --------------------------------------------------------------------------------
    // y: the outer attack distance (units, flat); x is unused by this kind.
    void SetAttackDistanceRange(const engine::Vector2& range) { _attackDistanceRange = range; }
    void SetAttackPrefab(const engine::Prefab* attackTemplate) { _attackPrefab = attackTemplate; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // the spawn sound, then the idle state

    // ---- Listeners --------------------------------------------------------------------------------
    void DamageReceived(const DamageInfo& damageInfo) override;  // every hit restarts the knock-back
    void GainAggroReceived(Actor* target) override;              // a fresh look: the idle state
    void LoseAggroReceived(Actor* target) override;              // frozen in place

    // ---- Queries ----------------------------------------------------------------------------------
    // Aggroed and strictly nearer than the outer attack distance.
    bool InAttackRange() const;
    const DamageInfo& mostRecentDamage() const { return _mostRecentDamage; }
    const engine::Vector2& attackDistanceRange() const { return _attackDistanceRange; }

protected:
    virtual engine::Routine State_Chilling();
    virtual engine::Routine State_Approaching();
    virtual engine::Routine State_WaitingToAttack();
    virtual engine::Routine State_Attacking();
    virtual engine::Routine State_Absconding();
    engine::Routine State_Dead() override;  // the die sound, then as the base's

    void EnterFirstState() override { EnterChilling(); }
    void KnockBackStepped(const DamageInfo& hit, float elapsedSeconds) override;
    bool HoldAfterKnockBack() override { return shockStunned(); }

    // Keeps the hit for the knock-back's shock check and for the kinds that only note their hits.
    void RecordDamage(const DamageInfo& damageInfo) { _mostRecentDamage = damageInfo; }

    void EnterChilling() { ChangeState(State_Chilling(), "State_Chilling"); }
    void EnterApproaching() { ChangeState(State_Approaching(), "State_Approaching"); }
    void EnterWaitingToAttack() { ChangeState(State_WaitingToAttack(), "State_WaitingToAttack"); }
    void EnterAttacking() { ChangeState(State_Attacking(), "State_Attacking"); }
    void EnterAbsconding() { ChangeState(State_Absconding(), "State_Absconding"); }

private:
    engine::Vector2 _attackDistanceRange{0, 2};
    const engine::Prefab* _attackPrefab = nullptr;
    DamageInfo _mostRecentDamage;
    bool _shockChecked = false;  // the knock-back of the latest hit has made its shock check
};
