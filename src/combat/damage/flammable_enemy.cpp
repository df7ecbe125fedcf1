/*
 * Turns the burning state kept by the base class into steady health loss, taken straight from the
 * enemy's health rather than sent as a hit. Start looks the health up once, so without an actor by
 * then the burn does no damage.
 */
#include "combat/damage/flammable_enemy.h"

#include "combat/damage/actor_health_and_death.h"
#include "devtools/cheats.h"
#include "engine/runtime/time.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "progression/economy/stats.h"

float Flammable_Enemy::scaledDot() const {
    const float maxPower = static_cast<float>(Stats::GetMaxStatValue(StatType::Power));
    // At half the maximum Power the factor is 3, so a base of 1 burns 3 health per second, or 150
    // in one-blow mode.
    const float dot = _dot * Corvo::Common::Utility::ExtraMath::Map(static_cast<float>(Stats::power()), 0,
                                                                    maxPower, kMinPowerScale, kMaxPowerScale);
    return Cheats::oneBlowMode() ? dot * kGodModeScale : dot;
}

void Flammable_Enemy::Start() {
    Flammable::Start();
    if (Actor* enemy = _actor.Get()) _health = enemy->GetBehaviour<Actor_HealthAndDeath>();
}

void Flammable_Enemy::Update() {
    Flammable::Update();
    if (flammableState() != FlammableState::OnFire) return;
    if (Actor_HealthAndDeath* health = _health.Get())
        health->ChangeHealth(-scaledDot() * engine::Time::deltaTime());
}
