/*
 * Runs the shield bearer as a chain of coroutine states, where each state decides its successor
 * and enters it before it ends. Damage and aggro listeners cut into that chain from outside, but
 * stand back while shieldStunned() is true, and damage also leaves a running swing alone. Two
 * numbers link the parts: the build-up, raised in State_GettingHit and lowered every update, and
 * the stun timer, started and counted down in State_ShieldStunned. The dizzy effect is derived
 * from the stun timer in UpdateBehaviour, so no state has to switch it.
 */
#include "combat/enemies/actor_enemy_ai_shield.h"

#include <algorithm>
#include <cmath>

#include "combat/attacks/actor_attack.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"

namespace {

constexpr float kKnockBackSeconds = 0.5f;
constexpr float kAfterAttackSeconds = 1;  // game seconds after its swing has ended
constexpr float kFacingAfterAttack = 2;   // game seconds it faces the target after a swing

}  // namespace

Actor_EnemyAI_Shield::Actor_EnemyAI_Shield() {
    SetWiggle(75, 1);
    SetRotateTowardsPlayerSpeed(12);
}

void Actor_EnemyAI_Shield::SetShieldStunParticles(engine::ParticleSystem* particles) {
    _shieldStunParticles = particles;
}

void Actor_EnemyAI_Shield::SetDizzyEffect(engine::GameObject* effect) {
    _dizzyEffect = effect;
    // Matched to the stun at once, so an effect assigned in the wrong state does not show until
    // the next update.
    if (effect) effect->SetActive(shieldStunned());
}

void Actor_EnemyAI_Shield::AssignActorReferences(Actor* newActor) {
    Actor_EnemyAI_Base::AssignActorReferences(newActor);
    // May come back empty; a shield hit then simply makes no sound in State_GettingHit.
    _voShield = GetBehaviour<Actor_Enemy_VO_Shield>();
}

void Actor_EnemyAI_Shield::InitializeBehaviour(Actor* newActor) {
    Actor_EnemyAI_Base::InitializeBehaviour(newActor);
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
    DrawRotatingTowardsTarget();
    EnterChilling();
}

void Actor_EnemyAI_Shield::UpdateBehaviour() {
    Actor_EnemyAI_Base::UpdateBehaviour();
    StepRotatingTowardsTarget();
    // The fall goes on in every state, so spacing matters. Hits one second apart give 0.5, 0.75,
    // 1.0 and then 1.25, so the fourth passes the threshold; in quick succession the third does,
    // at nearly 1.5.
    _shieldStunBuildupTimer = engine::math::MoveTowards(_shieldStunBuildupTimer, 0,
                                                        kBuildUpFallPerSecond * engine::Time::deltaTime());
    // Compared first, so SetActive is called only when the stun starts or ends.
    if (engine::GameObject* dizzy = _dizzyEffect.Get(); dizzy && dizzy->activeSelf() != shieldStunned())
        dizzy->SetActive(shieldStunned());
}

bool Actor_EnemyAI_Shield::HitsShield(const Actor* source) const {
    const Actor* self = actor();
    if (source == nullptr || self == nullptr) return true;
    const engine::Vector3 to = source->transform().position() - self->transform().position();
    // Height is dropped: a source above or below is judged by its flat bearing alone.
    const float towardSource = engine::math::YawOf({to.x, 0, to.z});
    const float facing = engine::math::YawOf(self->transform().forward());
    // The difference is taken around the circle: facing 350 with the source at 10 is 20 degrees
    // apart, a shield hit.
    return std::fabs(engine::math::DeltaAngle(facing, towardSource)) < 90;
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_EnemyAI_Shield::DamageReceived(const DamageInfo& damageInfo) {
    Actor_EnemyAI_Base::DamageReceived(damageInfo);
    // Its own swing and its stun go on through hits; a kill still ends them (through the die event).
    const Actor_Attack* runner = attackRunner();
    // The base has already handled the hit by here. Returning now also leaves _mostRecentDamage
    // and the build-up as they were.
    if ((runner && runner->attacking()) || shieldStunned()) return;
    _mostRecentDamage = damageInfo;
    // Judged now, before State_GettingHit waits its frame, so turning in between cannot change
    // which side was hit.
    const bool hitShield = HitsShield(damageInfo.source.Get());
    EnterKnockBack(State_GettingHit(hitShield), "State_GettingHit");
}

void Actor_EnemyAI_Shield::GainAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::GainAggroReceived(target);
    // A stunned enemy needs nothing here: State_ShieldStunned looks at the aggro itself when it
    // ends.
    if (!shieldStunned()) EnterChilling();
}

void Actor_EnemyAI_Shield::LoseAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::LoseAggroReceived(target);
    // Frozen, the stun would never count down and the enemy would stand dizzy for good: the stun
    // runs out first, and freezes it then.
    if (!shieldStunned()) EnterFrozen();
}

// ---- states --------------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Shield::State_Chilling() {
    // The check returns true only once it has entered the next state itself; the last callback
    // covers a spell that runs out.
    return IdleSpell(
        [this](float) {
            if (!InAttackRange()) return false;
            EnterWaitingToAttack(false);
            return true;
        },
        [this] { EnterApproaching(); });
}

engine::Routine Actor_EnemyAI_Shield::State_Approaching() {
    return MovingSpell(
        0.75f, 2.75f, false,
        [this](float) {
            if (!(InAttackRange())) return false;
            EnterWaitingToAttack(false);
            return true;
        },
        [this] { EnterChilling(); });
}

engine::Routine Actor_EnemyAI_Shield::State_WaitingToAttack(bool quick) {
    // The timer below is a fraction of this length, not seconds: 1 means the wait is over, whether
    // it lasted 0.1 s or 1.5 s.
    const float length = quick ? kQuickWaitSeconds : engine::Random::Range(0.5f, 1.5f);
    SetSpeedType(SpeedType::Idle);
    bool warned = false;
    float timer = 0;
    for (;;) {
        StopMoving();
        // Range is not tested again, so a target that walks off during the wait is still swung at.
        if (timer >= 1) {
            EnterAttacking();
            co_return;
        }
        // Turns in the second half of the wait, or all through it while the facing flag is set, as
        // it is after a swing.
        if (timer > 0.5f || rotatingTowardsTarget()) SetTargetRotation(angleToTarget());
        StepAttackCry(warned, timer, length);  // a counter's cry comes at once
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Shield::State_Attacking() {
    StartAttackWith(_attackPrefab, "Actor_EnemyAI_Shield");
    SetSpeedType(SpeedType::Idle);
    StopMoving();
    co_await engine::NextFrame{};
    // The runner is fetched anew each frame, so if it goes away the loop ends instead of waiting
    // on it.
    while (const Actor_Attack* runner = attackRunner()) {
        if (!runner->attacking()) break;
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{kAfterAttackSeconds};
    // The flag outlives this state: UpdateBehaviour steps it, and a following wait reads it.
    SetRotatingTowardsTarget(true, kFacingAfterAttack);
    const float r = engine::Random::Value();
    // In range, a draw of 0.2 backs off and 0.5 waits to strike again, about one to two. Out of
    // range the three choices are about equally likely.
    if (InAttackRange()) {
        if (r < 0.333f)
            EnterAbsconding();
        else
            EnterWaitingToAttack(false);
    } else if (r < 0.3333f) {
        EnterApproaching();
    } else if (r < 0.6666f) {
        EnterChilling();
    } else {
        EnterAbsconding();
    }
}

engine::Routine Actor_EnemyAI_Shield::State_Absconding() {
    // The check is empty, so being in attack range does not cut the retreat short.
    return MovingSpell(0.75f, 1.75f, true, {}, [this] { EnterChilling(); });
}

engine::Routine Actor_EnemyAI_Shield::State_GettingHit(bool hitShield) {
    // Counted as it lands, so that two shield hits in one frame both count.
    if (hitShield)
        _shieldStunBuildupTimer =
            engine::math::MoveTowards(_shieldStunBuildupTimer, kMaxBuildUp, kBuildUpPerHit);
    // The health marks itself dead only after raising the damage event that brought us here.
    co_await engine::NextFrame{};
    if (KnockBackFoundDead()) {
        if (Actor_Enemy_VO* vo = voice()) vo->PlayDieSound();
        EnterDead();
        co_return;
    }
    if (voice()) {
        if (!hitShield)
            voice()->PlayGetHitSound();
        else if (Actor_Enemy_VO_Shield* shieldVoice = _voShield.Get())
            shieldVoice->PlayGetHitShieldSound();
    }
    SetSpeedType(SpeedType::Idle);
    // Past the threshold (also for a hit from behind, which adds nothing): stunned or a counter.
    if (_shieldStunBuildupTimer > 1) {
        // The build-up is not reset here. Entering the stun at 1.5, it falls by about 0.94 over
        // 3.75 s, so the next shield hit starts from roughly 0.56.
        ZeroSmoothingVelocity();
        if (engine::Random::Value() < 0.5f)
            EnterShieldStunned();
        else
            EnterWaitingToAttack(true);
        co_return;
    }
    // A shield hit has no force but still runs the loop below, so it holds the enemy for the same
    // half second.
    const engine::Vector3 force = hitShield ? engine::Vector3(0, 0, 0) : _mostRecentDamage.force;
    const float weight = KnockBackWeight();
    for (float timer = 0; timer < 1;) {
        timer = AdvanceTimer(timer, kKnockBackSeconds);
        // The timer has already advanced and may have stepped past 1, hence the clamp before
        // reading the curve. Doubling the weight halves the push.
        PushAtOnce(force * getHitCurve().Evaluate(std::min(timer, 1.0f)) / weight);
        co_await engine::NextFrame{};
    }
    ZeroSmoothingVelocity();
    EnterChilling();
}

engine::Routine Actor_EnemyAI_Shield::State_ShieldStunned() {
    if (engine::ParticleSystem* particles = _shieldStunParticles.Get()) particles->Play();
    // From here shieldStunned() is true, which makes the listeners above hold back until the loop
    // has counted it down.
    _shieldStunTimer = kShieldStunSeconds;
    while (shieldStunned()) {
        _shieldStunTimer -= engine::Time::deltaTime();
        ZeroMovement();
        co_await engine::NextFrame{};
    }
    // The target may have gone meanwhile: then it freezes, as losing it would have done.
    const Actor_Enemy* e = enemy();
    if (e && !e->aggroed())
        EnterFrozen();
    else
        EnterChilling();
}
