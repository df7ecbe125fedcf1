/*
 * Runs the melee enemy as a loop of coroutine states: idle, approach, wait, strike, then a random
 * choice of what follows. Each state enters its successor itself, while damage and aggro listeners
 * replace whatever state is running. A hit is recorded first and then played out by the base's
 * knock-back, which calls back into KnockBackStepped, where a shock hit starts the stun.
 * _mostRecentDamage and _shockChecked carry the hit from the listener to that callback.
 */
#include "combat/enemies/actor_enemy_ai_simple.h"

#include "combat/attacks/actor_attack.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/traversal/grappling_point.h"

Actor_EnemyAI_Simple::Actor_EnemyAI_Simple() {
    SetWiggle(75, 1);
    SetRotateTowardsPlayerSpeed(12);
}

void Actor_EnemyAI_Simple::InitializeBehaviour(Actor* newActor) {
    Actor_EnemyAI_Base::InitializeBehaviour(newActor);
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
    EnterChilling();
}

bool Actor_EnemyAI_Simple::InAttackRange() const {
    return InRange(_attackDistanceRange.y);
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_EnemyAI_Simple::DamageReceived(const DamageInfo& damageInfo) {
    Actor_EnemyAI_Base::DamageReceived(damageInfo);
    RecordDamage(damageInfo);
    // Cleared before the knock-back starts, so that each hit gets its own shock check.
    _shockChecked = false;
    EnterGettingHit(_mostRecentDamage);
}

void Actor_EnemyAI_Simple::GainAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::GainAggroReceived(target);
    EnterChilling();
}

void Actor_EnemyAI_Simple::LoseAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::LoseAggroReceived(target);
    EnterFrozen();
}

// ---- the knock-back's additions -------------------------------------------------------------------

void Actor_EnemyAI_Simple::KnockBackStepped(const DamageInfo&, float elapsedSeconds) {
    // Checks once per knock-back, at the first step past 0.1 s: steps at 0.05 and 0.1 return here,
    // one at 0.12 goes on, and later ones return on the flag.
    if (_shockChecked || elapsedSeconds <= kShockCheckSeconds) return;
    _shockChecked = true;
    // A shock on an enemy already stunned neither lengthens the stun nor spreads again.
    if (shockStunned() || !_mostRecentDamage.shockStun) return;
    // Set before spreading, so this enemy already counts as stunned when its neighbours are
    // reached. HoldAfterKnockBack reads the same stun to keep it held once the push is over.
    SetShockStunTimer(kShockStunSeconds);
    PropagateShockStun(_mostRecentDamage);
}

// ---- the fight loop ------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Simple::State_Chilling() {
    return IdleSpell(
        [this](float) {
            if (!InAttackRange()) return false;
            EnterWaitingToAttack();
            return true;
        },
        [this] { EnterApproaching(); });
}

engine::Routine Actor_EnemyAI_Simple::State_Approaching() {
    return MovingSpell(
        0.75f, 2.75f, false,
        [this](float) {
            if (!(InAttackRange())) return false;
            EnterWaitingToAttack();
            return true;
        },
        [this] { EnterChilling(); });
}

engine::Routine Actor_EnemyAI_Simple::State_WaitingToAttack() {
    const float length = engine::Random::Range(0.5f, 1.5f);
    SetSpeedType(SpeedType::Idle);
    bool warned = false;
    float timer = 0;
    for (;;) {
        StopMoving();
        // The timer is a fraction of the random length. The range is not tested again, so the
        // strike comes even if the target has left.
        if (timer >= 1) {
            EnterAttacking();
            co_return;
        }
        // Turns to face the target only for the last fifth of the wait.
        if (timer > 0.8f) SetTargetRotation(angleToTarget());
        // The warned flag belongs to this one wait, so a repeated wait can cry again.
        StepAttackCry(warned, timer, length);
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Simple::State_Attacking() {
    StartAttackWith(_attackPrefab, "Actor_EnemyAI_Simple");
    SetSpeedType(SpeedType::Idle);
    StopMoving();
    // The attack plays out on the runner; this only waits its fixed time, whatever the attack's length.
    co_await engine::WaitSeconds{kAttackWaitSeconds};
    const float r = engine::Random::Value();
    // Range is read after the pause, so the choice fits where the target is now. In range, a draw
    // of 0.5 waits to strike again; out of range, the same draw idles.
    if (InAttackRange()) {
        if (r < 0.333f)
            EnterAbsconding();
        else
            EnterWaitingToAttack();
    } else if (r < 0.3333f) {
        EnterApproaching();
    } else if (r < 0.6666f) {
        EnterChilling();
    } else {
        EnterAbsconding();
    }
}

engine::Routine Actor_EnemyAI_Simple::State_Absconding() {
    // With no check given, it backs off for the whole spell even within striking distance.
    return MovingSpell(0.75f, 1.75f, true, {}, [this] { EnterChilling(); });
}

engine::Routine Actor_EnemyAI_Simple::State_Dead() {
    if (Actor_Enemy_VO* vo = voice()) vo->PlayDieSound();
    SettleDead();
    // Never finishes, so no other state follows from here.
    for (;;) co_await engine::NextFrame{};
}
