/*
 * Flies an enemy through circling, approaching, a wind-up, a strike and sometimes a retreat, each
 * state entering the next. The states here set their own hover height on entry, high for moving
 * about and low for striking, because the previous one may have left another. Hits break into this
 * cycle with the shared knock-back, and aggro changes restart or freeze it.
 */
#include "combat/enemies/actor_enemy_ai_flyer.h"

#include "combat/enemies/actor_enemy_vo.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"

namespace {

// The grapple stun begins at 3 s, so the enemy keeps its old height for the first 0.5 s and then
// sinks.
constexpr float kSinkAfter = 2.5f;  // grapple-stun seconds left when it sinks to the low hover

}  // namespace

Actor_EnemyAI_Flyer::Actor_EnemyAI_Flyer() {
    SetWiggle(75, 1);
    SetRotateTowardsPlayerSpeed(12);
}

void Actor_EnemyAI_Flyer::SetHoverHeights(float high, float low) {
    _highHeight = high;
    _lowHeight = low;
}

void Actor_EnemyAI_Flyer::InitializeBehaviour(Actor* newActor) {
    Actor_EnemyAI_Base::InitializeBehaviour(newActor);
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
    EnterChilling();
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_EnemyAI_Flyer::DamageReceived(const DamageInfo& damageInfo) {
    Actor_EnemyAI_Base::DamageReceived(damageInfo);
    _mostRecentDamage = damageInfo;
    EnterGettingHit(_mostRecentDamage);
}

void Actor_EnemyAI_Flyer::GainAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::GainAggroReceived(target);
    EnterChilling();
}

void Actor_EnemyAI_Flyer::LoseAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::LoseAggroReceived(target);
    EnterFrozen();
}

void Actor_EnemyAI_Flyer::GrappleStunStepped(float secondsLeft) {
    if (secondsLeft < kSinkAfter) SetHoverHeight(_lowHeight);
}

// ---- states --------------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Flyer::State_Chilling() {
    const float length = engine::Random::Range(1.5f, 4.0f);
    SetSpeedType(SpeedType::Idle);
    SetHoverHeight(_highHeight);
    Cry cry = DrawSpawnCry();
    float timer = 0;
    for (;;) {
        if (timer >= 1) {
            // Reach is tested when the time is up, so a nearby target does not shorten the
            // circling. The return below matters: the next state has already taken its first step,
            // and steering on here would overwrite it.
            if (InAttackRange())
                EnterWaitingToAttack();
            else
                EnterApproaching();
            co_return;
        }
        HoverAroundTarget(kCircleRadius);
        SetTargetRotation(angleToTarget());
        StepSpawnCry(cry, timer);
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Flyer::State_Approaching() {
    return MovingSpell(
        0.75f, 2.75f, false,
        [this](float) {
            if (!(InAttackRange())) return false;
            EnterWaitingToAttack();
            return true;
        },
        [this] { EnterChilling(); }, [this] { SetHoverHeight(_highHeight); });
}

engine::Routine Actor_EnemyAI_Flyer::State_WaitingToAttack() {
    SetHoverHeight(_lowHeight);
    const float length = engine::Random::Range(1.5f, 3.25f);
    SetSpeedType(SpeedType::Idle);
    bool warned = false;
    float timer = 0;
    for (;;) {
        StopMoving();
        if (timer >= 1) {
            EnterAttacking();
            co_return;
        }
        SetTargetRotation(angleToTarget());
        // The strike follows even if the target has left reach meanwhile. With a length of 2 s the
        // attack cry comes once 1.5 s have passed, at a timer just over 0.75.
        StepAttackCry(warned, timer, length);
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Flyer::State_Attacking() {
    SetHoverHeight(_lowHeight);
    StartAttackWith(_attackPrefab, "Actor_EnemyAI_Flyer");
    SetSpeedType(SpeedType::Idle);
    StopMoving();
    co_await engine::WaitSeconds{kAttackWaitSeconds};
    if (engine::Random::Value() < 0.5f)
        EnterChilling();
    else
        EnterAbsconding();
}

engine::Routine Actor_EnemyAI_Flyer::State_Absconding() {
    // The empty reach test leaves time as the spell's own way out, so a target in reach does not
    // turn the retreat into an attack.
    return MovingSpell(
        0.75f, 1.75f, true, {}, [this] { EnterChilling(); }, [this] { SetHoverHeight(_highHeight); });
}
