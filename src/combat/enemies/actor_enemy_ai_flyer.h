#pragma once

#include "combat/enemies/actor_enemy_ai_base.h"

namespace engine {
class Prefab;
}

// The brain of the flying enemy. On the hover mover it circles its target high up at a radius of
// 6 units while it idles, drops to its low hover to wait and strike, and climbs back up to retreat.
// A grapple stuns it and pulls it down to the low hover after half a second; hits knock it back.
//
// Its approach and retreat use the base's ledge test, measured from its own height: hovering more
// than 2 units above the ground ahead, it only turns toward (or away from) its target.
class Actor_EnemyAI_Flyer : public Actor_EnemyAI_Base {
public:
    static constexpr float kCircleRadius = 6;       // units
    static constexpr float kAttackWaitSeconds = 1;  // game seconds before deciding again

    Actor_EnemyAI_Flyer();

    // ---- Authoring --------------------------------------------------------------------------------
    // y: the outer attack distance (units, flat).
    void SetAttackDistanceRange(const engine::Vector2& range) { _attackDistanceRange = range; }
    void SetAttackPrefab(const engine::Prefab* attackTemplate) { _attackPrefab = attackTemplate; }
    // Hover heights above the ground (metres): circling, approaching and retreating; and waiting,
    // striking and grapple-stunned.
    void SetHoverHeights(float high, float low);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // the spawn sound, then circling

    // ---- Listeners --------------------------------------------------------------------------------
    void DamageReceived(const DamageInfo& damageInfo) override;  // every hit restarts the knock-back
    void GainAggroReceived(Actor* target) override;              // circling
    void LoseAggroReceived(Actor* target) override;              // frozen in place

    // ---- Queries ----------------------------------------------------------------------------------
    bool InAttackRange() const { return InRange(_attackDistanceRange.y); }
    const DamageInfo& mostRecentDamage() const { return _mostRecentDamage; }

protected:
    virtual engine::Routine State_Chilling();
    virtual engine::Routine State_Approaching();
    virtual engine::Routine State_WaitingToAttack();
    virtual engine::Routine State_Attacking();
    virtual engine::Routine State_Absconding();

    void EnterFirstState() override { EnterChilling(); }
    void GrappleStunStepped(float secondsLeft) override;  // sinks to the low hover after 0.5 s

    void EnterChilling() { ChangeState(State_Chilling(), "State_Chilling"); }
    void EnterApproaching() { ChangeState(State_Approaching(), "State_Approaching"); }
    void EnterWaitingToAttack() { ChangeState(State_WaitingToAttack(), "State_WaitingToAttack"); }
    void EnterAttacking() { ChangeState(State_Attacking(), "State_Attacking"); }
    void EnterAbsconding() { ChangeState(State_Absconding(), "State_Absconding"); }

private:
    engine::Vector2 _attackDistanceRange{0, 3};
    const engine::Prefab* _attackPrefab = nullptr;
    float _highHeight = 3;  // metres
    float _lowHeight = 1;   // metres
    DamageInfo _mostRecentDamage;
};
