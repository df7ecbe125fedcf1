#pragma once

#include "combat/enemies/actor_enemy_ai_base.h"

namespace engine {
class Prefab;
}

// The brain of the blade enemy. It keeps to a band of distances around its target: nearer than the
// band's inner distance it backs off, it stops approaching once nearer than the band's middle, and it
// strikes from within the outer distance, after a longer wait than the melee enemy's, with one of its
// two attacks at random. Hits knock it back; it is never shock-stunned or grappled.
class Actor_EnemyAI_Slicer : public Actor_EnemyAI_Base {
public:
    static constexpr float kAttackWaitSeconds = 1.5f;  // game seconds before deciding again

    Actor_EnemyAI_Slicer();

    // ---- Authoring --------------------------------------------------------------------------------
    // x: the inner distance (too close); y: the outer attack distance (units, flat).
    void SetAttackDistanceRange(const engine::Vector2& range) { _attackDistanceRange = range; }
    void SetAttackPrefabs(const engine::Prefab* first, const engine::Prefab* second);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // spawn sound, facing flag, the idle state
    void UpdateBehaviour() override;                     // the base, then the facing flag

    // ---- Listeners --------------------------------------------------------------------------------
    void DamageReceived(const DamageInfo& damageInfo) override;  // every hit restarts the knock-back
    void GainAggroReceived(Actor* target) override;              // the idle state
    void LoseAggroReceived(Actor* target) override;              // frozen in place

    // ---- Queries ----------------------------------------------------------------------------------
    bool InAttackRange() const { return InRange(_attackDistanceRange.y); }
    const DamageInfo& mostRecentDamage() const { return _mostRecentDamage; }

protected:
    virtual engine::Routine State_Chilling();
    virtual engine::Routine State_Approaching();
    virtual engine::Routine State_Absconding();
    virtual engine::Routine State_WaitingToAttack();
    virtual engine::Routine State_Attacking();

    void EnterFirstState() override { EnterChilling(); }

    void EnterChilling() { ChangeState(State_Chilling(), "State_Chilling"); }
    void EnterApproaching() { ChangeState(State_Approaching(), "State_Approaching"); }
    void EnterAbsconding() { ChangeState(State_Absconding(), "State_Absconding"); }
    void EnterWaitingToAttack() { ChangeState(State_WaitingToAttack(), "State_WaitingToAttack"); }
    void EnterAttacking() { ChangeState(State_Attacking(), "State_Attacking"); }

private:
    engine::Vector2 _attackDistanceRange{1, 3};
    const engine::Prefab* _attackPrefab1 = nullptr;
    const engine::Prefab* _attackPrefab2 = nullptr;
    DamageInfo _mostRecentDamage;
};
