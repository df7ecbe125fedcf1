#pragma once

#include "combat/damage/damage_info.h"
#include "combat/projectiles/projectile_hit.h"

// Hands a fixed hit to the hitbox a projectile strikes, for the projectile's current side and from
// whoever fired it; no stat scales it. A reflection triples the damage.
class ProjectileHit_Damage : public ProjectileHit {
public:
    static constexpr float kReflectDamageFactor = 3;

    void HitEventReceived(engine::RaycastHit hit) override;
    void ReflectedEventReceived() override;

    float damage() const { return _damage; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDamage(float damage) { _damage = damage; }
    void SetForce(float force) { _force = force; }  // knock-back strength along the flight
    void SetDamageType(DamageType type) { _damageType = type; }

private:
    float _damage = 1;
    float _force = 0;
    DamageType _damageType = DamageType::Physical;
};
