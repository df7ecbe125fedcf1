/*
 * Keeps an actor's health and turns changes to it into events and death. Hits reach DamageReceived
 * through the hitbox roots subscribed in AssignActorReferences, while ticks and healing enter
 * through ChangeHealth; both end in Die once health falls to the threshold. UpdateBehaviour then
 * moves the clocks on, and from them derives regeneration, staggering and removal.
 */
#include "combat/damage/actor_health_and_death.h"

#include <cmath>

#include "devtools/cheats.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor_player.h"
#include "progression/economy/stats.h"

using Corvo::Common::Utility::ExtraMath;

DamageTeam Actor_HealthAndDeath::damageTeam() const {
    if (!_hitboxRoots.empty()) {
        // Only the first listed root is asked: if that reference is empty the answer is Neutral,
        // even when the main root has a team.
        const HitboxRoot* first = _hitboxRoots.front().Get();
        return first ? first->damageTeam() : DamageTeam::Neutral;
    }
    const HitboxRoot* main = _hitboxRoot.Get();
    return main ? main->damageTeam() : DamageTeam::Neutral;
}

void Actor_HealthAndDeath::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _dead = false;
    _timeSinceDamage = 0;
    _hitSinceStart = false;
    _hasBeenDamaged = false;
    // Takes the maximum as it stands now; a later SetMaxHealth leaves current health to
    // regeneration.
    _currentHealth = _maxHealth;
}

void Actor_HealthAndDeath::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    Subscribe(_hitboxRoot.Get());
    for (const engine::Ref<HitboxRoot>& root : _hitboxRoots) Subscribe(root.Get());
    _isPlayer = GetBehaviour<Actor_Player>() != nullptr;
}

void Actor_HealthAndDeath::Subscribe(HitboxRoot* root) {
    // Repeated assignments find the listener known and add nothing; the virtual call lets subclasses
    // take part.
    if (root) root->hitEvent().AddListener(this, &Actor_HealthAndDeath::DamageReceived);
}

void Actor_HealthAndDeath::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    _timeSinceDamage = std::fmin(_timeSinceDamage + dt, _rechargeWaitTime + 100);
    // MoveTowards works in both directions, so health healed above the maximum drains back to it
    // at the same rate. At the default rate of 10, a 0.02 s frame moves it by 0.2.
    if (_timeSinceDamage >= _rechargeWaitTime && !_dead)
        _currentHealth = engine::math::MoveTowards(_currentHealth, _maxHealth, _rechargeRate * dt);
    // The clock starts at 0 with the actor, but only a hit staggers: a fresh actor that counted as
    // staggering would refuse its attacks and dodges for its first stagger window.
    _staggering = _hitSinceStart && _timeSinceDamage < _staggerTime;
    if (_dead) {
        _timeSinceDie += dt;
        if (_timeSinceDie > _timeAfterDeath && _destroyOnDie) RemoveAfterDeath();
    }
}

void Actor_HealthAndDeath::RemoveAfterDeath() {
    // The dead branch of UpdateBehaviour can call this again on later frames; the flag keeps the
    // particles from being detached and replayed.
    if (_removed) return;
    _removed = true;
    // Detached first, so they outlive the body they burst from.
    if (engine::ParticleSystem* particles = _deathParticles.Get()) {
        particles->transform().SetParent(nullptr, true);
        particles->Play();
        engine::Destroy(&particles->gameObject(), kDeathParticlesSeconds);
    }
    Actor* owner = actor();
    engine::Destroy(owner ? &owner->gameObject() : &gameObject());
}

float Actor_HealthAndDeath::PlayerDamageFactor() const {
    const float maxHealthStat = static_cast<float>(Stats::GetMaxStatValue(StatType::Health));
    // Halfway up the stat the factor is 0.625, so a hit of 40 costs the player 25.
    return ExtraMath::Map(static_cast<float>(Stats::health()), 0, maxHealthStat, 1, 0.25f);
}

void Actor_HealthAndDeath::DamageReceived(const DamageInfo& damageInfo) {
    if (!CanReceiveDamage()) return;
    // Changes go into a copy, so the damage and die events report the amount really taken while
    // the sender's hit stays untouched.
    DamageInfo hit = damageInfo;
    // A NaN would spread into the health, and every later comparison with the death threshold
    // would be false.
    if (!std::isfinite(hit.amount)) {
        engine::Log::Error(
            "Actor_HealthAndDeath on \"{}\": a hit with the amount {} is no damage; it is dropped.",
            gameObject().name(), hit.amount);
        return;
    }
    if (hit.amount < 0) {
        // A hit never heals: healing goes through ChangeHealth.
        engine::Log::Error("Actor_HealthAndDeath on \"{}\": a hit with the negative amount {} counts as 0.",
                           gameObject().name(), hit.amount);
        hit.amount = 0;
    }
    if (hit.amount > 0) {
        // These are set before the player's scaling, so a hit that oneBlowMode turns into 0 still
        // restarts the regeneration wait and the stagger window.
        _timeSinceDamage = 0;
        _hitSinceStart = true;
        _hasBeenDamaged = true;
        if (_isPlayer) {
            hit.amount *= PlayerDamageFactor();
            if (Cheats::oneBlowMode()) hit.amount = 0;
        }
    }
    // Until the next update recomputes it; a hit of 0 staggers only for this frame.
    _staggering = true;
    _currentHealth -= hit.amount;
    _damageEvent.Invoke(hit);
    // Dead is tested after the event because a listener may already have caused the death; Die
    // must not run twice for it.
    if (_currentHealth <= kDeathThreshold && !_dead) Die(hit);
}

void Actor_HealthAndDeath::ChangeHealth(float amount) {
    if (!CanReceiveDamage()) return;
    if (!std::isfinite(amount)) {
        engine::Log::Error("Actor_HealthAndDeath on \"{}\": a health change of {} is refused.",
                           gameObject().name(), amount);
        return;
    }
    if (amount < 0) {
        _hasBeenDamaged = true;
        // Raised before the scaling: for a player at the maximum Health stat, a tick of -8 is
        // announced as -8 but costs 2.
        _dotEvent.Invoke(amount);
        if (_isPlayer) amount *= PlayerDamageFactor();
    }
    _currentHealth += amount;
    if (_currentHealth <= kDeathThreshold && !_dead) {
        DamageInfo tick;
        // The amount keeps its sign, so listeners to the die event get a negative number here,
        // unlike after a hit.
        tick.amount = amount;
        Die(tick);
    }
}

void Actor_HealthAndDeath::Die(const DamageInfo& damageInfo) {
    _currentHealth = 0;
    _dead = true;
    // Each death waits its own time before removal, also after a revival.
    _timeSinceDie = 0;
    // Comes last, so listeners already see a dead actor with health 0, and one that revives it at
    // once is not overwritten.
    _dieEvent.Invoke(damageInfo);
}

void Actor_HealthAndDeath::Revive(float fraction) {
    // A fraction of 0.5 with a maximum of 100 gives 50. Nothing here asks whether the actor is
    // dead, so calling it on a living one can also lower its health; TryRevive has that check.
    _currentHealth = ExtraMath::Map(fraction, 0, 1, 0, _maxHealth);
    _dead = false;
    _reviveEvent.Invoke();
}

void Actor_HealthAndDeath::TryRevive(float fraction) {
    if (_dead) Revive(fraction);
}
