/*
 * Runs the warping enemy as coroutine states centred on State_Approaching, which holds a distance
 * band and then either warps or waits to strike; both paths lead back to it. A warp hides the
 * body, teleports the hover mover to a clear spot around the target and shows the body again. The
 * _warping flag covers the hidden part: grapples are ignored while it is set, and StopCurrentState
 * uses it to restore the body if the warp is cut off. Hover height is lowered during a grapple
 * stun and raised again afterwards.
 */
#include "combat/enemies/actor_enemy_ai_warper.h"

#include <cmath>

#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/movement/actor_movement_hover.h"

namespace {

// With sphere centres at 0.666 and 1.333, this radius makes a capsule reaching from the
// candidate's own height to about 2 metres above it.
constexpr float kCapsuleRadius = 0.666f;
constexpr float kCapsuleBottom = 0.666f;  // metres above the candidate
constexpr float kCapsuleTop = 1.333f;
// Only stops the count from growing without end; the approach just asks whether it is past 1.
constexpr float kApproachTimeCap = 10;
constexpr float kSinkAfter = 2.5f;  // grapple-stun seconds left when it sinks to the low hover

}  // namespace

Actor_EnemyAI_Warper::Actor_EnemyAI_Warper() {
    SetWiggle(75, 1);
    SetRotateTowardsPlayerSpeed(12);
}

void Actor_EnemyAI_Warper::SetWarpParticles(engine::ParticleSystem* particles) {
    _warpParticles = particles;
}

void Actor_EnemyAI_Warper::SetMesh(engine::GameObject* mesh) {
    _mesh = mesh;
}

void Actor_EnemyAI_Warper::SetHoverHeights(float high, float low) {
    // Only stored: new heights take effect when a state or the grapple stun next sets the hover
    // height.
    _highHeight = high;
    _lowHeight = low;
}

void Actor_EnemyAI_Warper::InitializeBehaviour(Actor* newActor) {
    Actor_EnemyAI_Base::InitializeBehaviour(newActor);
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
    // Drawn before the approach starts, since State_Approaching reads the flag while it stands in
    // its band.
    DrawRotatingTowardsTarget();
    EnterApproaching();
}

void Actor_EnemyAI_Warper::UpdateBehaviour() {
    Actor_EnemyAI_Base::UpdateBehaviour();
    StepRotatingTowardsTarget();
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_EnemyAI_Warper::DamageReceived(const DamageInfo& damageInfo) {
    Actor_EnemyAI_Base::DamageReceived(damageInfo);
    _mostRecentDamage = damageInfo;
    EnterGettingHit(_mostRecentDamage);
}

void Actor_EnemyAI_Warper::GainAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::GainAggroReceived(target);
    EnterApproaching();
}

void Actor_EnemyAI_Warper::LoseAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::LoseAggroReceived(target);
    EnterFrozen();
}

void Actor_EnemyAI_Warper::GrappleReceived() {
    // The base never hears of a grapple that lands mid-warp, so the warp runs on to its end.
    if (_warping) return;
    Actor_EnemyAI_Base::GrappleReceived();
}

void Actor_EnemyAI_Warper::StopCurrentState() {
    Actor_EnemyAI_Base::StopCurrentState();
    // Stopped mid-warp, nothing else would show the body again or end the warp.
    if (_warping) {
        ShowBody(true);
        _warping = false;
    }
}

void Actor_EnemyAI_Warper::GrappleStunStepped(float secondsLeft) {
    if (secondsLeft < kSinkAfter) SetHoverHeight(_lowHeight);
}

void Actor_EnemyAI_Warper::GrappleStunEnded() {
    SetHoverHeight(_highHeight);
}

// Plays the particles both on vanishing and on showing again. Particles and mesh are each
// optional.
void Actor_EnemyAI_Warper::ShowBody(bool show) {
    if (engine::ParticleSystem* particles = _warpParticles.Get()) particles->Play();
    if (engine::GameObject* mesh = _mesh.Get()) mesh->SetActive(show);
}

// ---- states --------------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Warper::State_Approaching() {
    float approachTime = 0;
    const float minimum = engine::Random::Range(1.0f, 2.5f);  // game seconds
    SetHoverHeight(_highHeight);
    for (;;) {
        // Counts in units of the drawn minimum: with a minimum of 2 s, it passes 1 after 2 s and
        // stands at 1.5 after 3 s.
        approachTime =
            engine::math::MoveTowards(approachTime, kApproachTimeCap, engine::Time::deltaTime() / minimum);
        // Holds a band: farther than y it runs in, nearer than x it runs away at negative speed,
        // and between the two it stands.
        if (distanceToTarget() > _approachDistanceRange.y) {
            MoveTowardsTarget(runSpeed(), true, true);
            SetSpeedType(SpeedType::Run);
        } else if (distanceToTarget() < _approachDistanceRange.x) {
            MoveTowardsTarget(-runSpeed(), true, true);
            SetSpeedType(SpeedType::Run);
        } else {
            StopMoving();
            SetSpeedType(SpeedType::Idle);
            if (rotatingTowardsTarget()) SetTargetRotation(angleToTarget());
        }
        // Both must hold, so even a target already in range gets the minimum time first. About one
        // time in three it then warps instead of waiting to strike.
        if (InAttackRange() && approachTime > 1) {
            if (engine::Random::Value() < 0.333f)
                EnterWarping();
            else
                EnterWaitingToAttack();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Vector3 Actor_EnemyAI_Warper::WarpDestination() {
    const Actor* self = actor();
    const Actor_Enemy* e = enemy();
    const Actor* target = e && e->aggroed() ? e->aggroTarget() : nullptr;
    if (self == nullptr) return transform().position();
    const engine::Vector3 here = self->transform().position();
    // With nobody to warp around, it reappears where it is.
    if (target == nullptr) return here;
    const engine::Vector3 centre = target->transform().position();
    const int ground = engine::LayerMask::GetMask("Ground");
    constexpr engine::Vector3 kUp{0, 1, 0};
    for (int attempt = 0; attempt < kWarpTries; ++attempt) {
        int turn = engine::Random::Range(35, 150);
        if (engine::Random::Value() < 0.5f) turn = -turn;
        // Adding 180 gives the bearing from the target back to this enemy, and the turn swings it
        // around the target. With the target at angle 0, a turn of 90 gives 270, which places the
        // candidate at the same distance on the target's negative x side.
        const float bearing = glm::radians(angleToTarget() + 180 + static_cast<float>(turn));
        const engine::Vector3 candidate{centre.x + std::sin(bearing) * distanceToTarget(), here.y,
                                        centre.z + std::cos(bearing) * distanceToTarget()};
        // Rejects a spot with ground geometry between here and there, tested one metre up; the
        // capsule then rejects one where the body would not fit. Either failure uses up a try.
        if (engine::Physics::Linecast(here + kUp, candidate + kUp, ground)) continue;
        if (engine::Physics::CheckCapsule(candidate + kUp * kCapsuleBottom, candidate + kUp * kCapsuleTop,
                                          kCapsuleRadius, ground))
            continue;
        return candidate;
    }
    return here;  // nowhere clear: it shows again where it vanished
}

engine::Routine Actor_EnemyAI_Warper::State_Warping() {
    // Set before the body is hidden, so that a stop at any point from here on brings it back.
    _warping = true;
    ShowBody(false);
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
    if (Actor_MovementHover* hover = hoverMover()) {
        // The move and the wait share one duration, so the body shows again as the move ends.
        // Without a hover mover it reappears at once, where it was.
        hover->Teleport(WarpDestination(), kWarpDownSeconds);
        co_await engine::WaitSeconds{kWarpDownSeconds};
    }
    ShowBody(true);
    // Cleared before the pause below, so the enemy can be grappled again as soon as it is visible.
    _warping = false;
    co_await engine::WaitSeconds{kAfterWarpSeconds};
    EnterApproaching();
}

engine::Routine Actor_EnemyAI_Warper::State_WaitingToAttack() {
    const float length = engine::Random::Range(0.5f, 2.5f);
    SetSpeedType(SpeedType::Idle);
    bool warned = false;
    float timer = 0;
    for (;;) {
        StopMoving();
        if (timer >= 1) {
            EnterAttacking();
            co_return;
        }
        // Faces the target for the whole wait, with no need of the facing flag.
        SetTargetRotation(angleToTarget());
        StepAttackCry(warned, timer, length);
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Warper::State_Attacking() {
    StartAttackWith(_attackPrefab, "Actor_EnemyAI_Warper");
    SetSpeedType(SpeedType::Idle);
    StopMoving();
    co_await engine::WaitSeconds{kAttackWaitSeconds};
    // The approach draws a new minimum of 1 to 2.5 s, which spaces out the strikes even if the
    // target stays in range.
    EnterApproaching();
}

engine::Routine Actor_EnemyAI_Warper::State_Frozen() {
    for (;;) {
        StopMoving();
        SetSpeedType(SpeedType::Idle);
        // Shows a body that is found hidden. The activeSelf test matters because ShowBody plays
        // the particles on every call and this loop runs each frame.
        if (engine::GameObject* mesh = _mesh.Get(); mesh && !mesh->activeSelf()) ShowBody(true);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Warper::State_Dead() {
    SetSpeedType(SpeedType::Idle);
    if (Actor_Enemy_VO* vo = voice()) vo->PlayDieSound();
    SettleDead();
    // Keeps the dead state running for good, so nothing here leads to another state.
    for (;;) co_await engine::NextFrame{};
}
