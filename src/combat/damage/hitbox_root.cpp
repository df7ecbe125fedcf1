/*
 * Filters and enriches a hit before anyone acts on it. Hit rejects bad amounts and refused teams
 * first, then applies the front shield, rolls for stun or fire, and raises the event last, so
 * listeners receive the final amount and flags. Health is not touched here; that is left to the
 * listeners.
 */
#include "combat/damage/hitbox_root.h"

#include <algorithm>
#include <cmath>

#include "combat/damage/flammable_enemy.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"
#include "progression/economy/stats.h"

using Corvo::Common::Utility::ExtraMath;

bool HitboxRoot::CanDamageTeam(DamageTeam attacker, DamageTeam receiver) {
    // Two neutrals are refused as well, while Neutral against any other side passes.
    if (attacker == receiver) return false;
    const bool players = (attacker == DamageTeam::Player1 && receiver == DamageTeam::Player2) ||
                         (attacker == DamageTeam::Player2 && receiver == DamageTeam::Player1);
    if (!players) return true;
    if (!Multiplayer::canAttackEachOther()) return false;
    // Asked only here, so a world without the configuration asset reports it only when it matters.
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    // A missing configuration counts as not forced, so the players may then hurt each other.
    return !(config && config->forceDax);
}

bool HitboxRoot::DirectionalModifierApplied(const DamageInfo& damageInfo) const {
    const Actor* source = damageInfo.source.Get();
    if (!source) return false;
    const engine::Transform& reference = ActorOrOwnTransform(_parentActor.Get(), *this);
    const engine::Vector3 toSource = source->transform().position() - reference.position();
    const float heading = engine::math::YawOf(toSource);
    // The difference is wrapped to -180..180 so that the sector works across north: facing 350
    // with the source at 10 gives 340, which becomes -20 and lies in front at a spread of 90. The
    // clamp guards against rounding just outside 0..360.
    float d = reference.eulerAngles().y - heading;
    d = std::clamp(d - std::floor(d / 360) * 360, 0.0f, 360.0f);
    if (d > 180) d -= 360;
    return std::fabs(d) < _directionalAngleSpread;
}

void HitboxRoot::Hit(DamageInfo damageInfo) {
    // Checked before all else, since a NaN or infinity would spread through the multiplications to
    // the listeners.
    if (!std::isfinite(damageInfo.amount)) {
        engine::Log::Error("HitboxRoot on \"{}\": a hit with the amount {} is no damage; it is dropped.",
                           gameObject().name(), damageInfo.amount);
        return;
    }
    if (!CanDamageTeam(damageInfo.damageTeam, _damageTeam)) return;
    if (DirectionalModifierApplied(damageInfo)) {
        if (!_shieldHitSound.empty()) engine::Audio::PlayOneShot(_shieldHitSound, transform().position());
        // The amount is reduced or raised before the chance is worked out, so the front multiplier
        // also changes the odds of a stun or a fire.
        damageInfo.amount *= _directionalDamageMultiplier;
        damageInfo.directionalModifierApplied = true;
    }
    // With Power at half its maximum the scale is 3, so an amount of 6 counts as base damage 2 and
    // gives a chance of 0.4.
    const float maxPower = static_cast<float>(Stats::GetMaxStatValue(StatType::Power));
    const float powerScale = ExtraMath::Map(static_cast<float>(Stats::power()), 0, maxPower, 1, 5);
    // The chance follows the base damage: the player's power scaling is taken back out.
    const float chance = ExtraMath::Map(damageInfo.amount / powerScale, 1, 5, 0.2f, 1);
    switch (damageInfo.damageType) {
        case DamageType::Electric:
            if (engine::Random::Value() < chance) damageInfo.shockStun = true;
            break;
        case DamageType::Fire: {
            const Actor* owner = _parentActor.Get();
            // An actor without a burning part, or a root without an actor, simply does not ignite;
            // the hit itself still goes on.
            Flammable_Enemy* flammable = owner ? owner->GetComponent<Flammable_Enemy>() : nullptr;
            if (flammable && engine::Random::Value() < chance) flammable->SetOnFire(kIgniteSeconds);
            break;
        }
        case DamageType::Physical:
            break;
    }
    _hitEvent.Invoke(damageInfo);
}

Actor* HitboxRoot::parentActor() const {
    return _parentActor.Get();
}

void HitboxRoot::SetParentActor(Actor* actor) {
    _parentActor = actor;
}
