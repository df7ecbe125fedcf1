/*
 * Runs the blade enemy as coroutine states that choose by distance to the target, using the inner,
 * middle and outer limits drawn from _attackDistanceRange. Each state enters its successor itself;
 * hits and aggro changes replace the running state from outside. The facing flag is drawn at spawn
 * and stepped every update, and the idle and waiting states read it to decide whether to turn.
 */
#include "combat/enemies/actor_enemy_ai_slicer.h"

#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"

Actor_EnemyAI_Slicer::Actor_EnemyAI_Slicer() {
    SetWiggle(75, 1);
    SetRotateTowardsPlayerSpeed(12);
}

void Actor_EnemyAI_Slicer::SetAttackPrefabs(const engine::Prefab* first, const engine::Prefab* second) {
    _attackPrefab1 = first;
    _attackPrefab2 = second;
}

void Actor_EnemyAI_Slicer::InitializeBehaviour(Actor* newActor) {
    Actor_EnemyAI_Base::InitializeBehaviour(newActor);
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
    // Drawn before the idle state is entered, because State_Chilling reads the flag in its first
    // pass.
    DrawRotatingTowardsTarget();
    EnterChilling();
}

void Actor_EnemyAI_Slicer::UpdateBehaviour() {
    Actor_EnemyAI_Base::UpdateBehaviour();
    StepRotatingTowardsTarget();
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_EnemyAI_Slicer::DamageReceived(const DamageInfo& damageInfo) {
    // A shock pushes it like any hit: it neither stuns it nor spreads from it.
    Actor_EnemyAI_Base::DamageReceived(damageInfo);
    _mostRecentDamage = damageInfo;
    EnterGettingHit(_mostRecentDamage);
}

void Actor_EnemyAI_Slicer::GainAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::GainAggroReceived(target);
    EnterChilling();
}

void Actor_EnemyAI_Slicer::LoseAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::LoseAggroReceived(target);
    EnterFrozen();
}

// ---- states --------------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Slicer::State_Chilling() {
    // The timer runs from 0 to 1 over this length, so the 0.5 tested below is half the spell: 0.3
    // s into one of 0.6 s.
    const float length = engine::Random::Range(0.25f, 0.75f);
    SetSpeedType(SpeedType::Idle);
    Cry cry = DrawSpawnCry();
    float timer = 0;
    for (;;) {
        StopMoving();
        if (rotatingTowardsTarget()) SetTargetRotation(angleToTarget());
        // Too close: without a target the distance reads 0, so it then always backs off.
        if (distanceToTarget() < _attackDistanceRange.x) {
            EnterAbsconding();
            co_return;
        }
        // Tested after the too-close case, which therefore wins. With the default band of 1 to 3,
        // a target at 2 is waited on after half the spell, while one at 4 is approached when the
        // spell runs out.
        if (InAttackRange() && timer > 0.5f) {
            EnterWaitingToAttack();
            co_return;
        }
        StepSpawnCry(cry, timer);
        if (timer >= 1) {
            EnterApproaching();
            co_return;
        }
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Slicer::State_Approaching() {
    // The default band gives (1 + 3) / 2 = 2, so it walks on through 2.5 although that is already
    // within the outer distance. The value is fixed for this approach; a new band counts from the
    // next one.
    const float middle = (_attackDistanceRange.x + _attackDistanceRange.y) / 2;
    return MovingSpell(
        0.75f, 2.75f, false,
        [this, middle](float timer) {
            // The timer condition makes it move a while even when the approach begins inside the
            // middle distance.
            if (!(InRange(middle) && timer > 0.5f)) return false;
            EnterWaitingToAttack();
            return true;
        },
        [this] { EnterChilling(); });
}

engine::Routine Actor_EnemyAI_Slicer::State_Absconding() {
    return MovingSpell(
        0.75f, 1.75f, true,
        [this](float) {
            if (!(InAttackRange())) return false;
            EnterWaitingToAttack();
            return true;
        },
        [this] { EnterChilling(); });
}

engine::Routine Actor_EnemyAI_Slicer::State_WaitingToAttack() {
    const float length = engine::Random::Range(1.0f, 3.5f);
    SetSpeedType(SpeedType::Idle);
    bool warned = false;
    float timer = 0;
    for (;;) {
        StopMoving();
        if (timer >= 1) {
            EnterAttacking();
            co_return;
        }
        // Faces the target for the last quarter, the final 0.5 s of a 2 s wait, or throughout
        // while the facing flag is set.
        if (timer >= 0.75f || rotatingTowardsTarget()) SetTargetRotation(angleToTarget());
        StepAttackCry(warned, timer, length);
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Slicer::State_Attacking() {
    StartAttackWith(engine::Random::Value() < 0.5f ? _attackPrefab1 : _attackPrefab2, "Actor_EnemyAI_Slicer");
    SetSpeedType(SpeedType::Idle);
    StopMoving();
    // A fixed pause, however long the chosen attack takes.
    co_await engine::WaitSeconds{kAttackWaitSeconds};
    // No range test is needed here: both states measure the distance themselves.
    if (engine::Random::Value() < 0.5f)
        EnterApproaching();
    else
        EnterChilling();
}
