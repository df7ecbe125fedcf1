/*
 * Turns a projectile's hit event into a DamageInfo for the struck hitbox, reading side and source
 * at the moment of impact.
 */
#include "combat/projectiles/projectile_hit_damage.h"

#include "combat/damage/hitbox_collider.h"
#include "combat/projectiles/projectile.h"
#include "player/actor/actor.h"

void ProjectileHit_Damage::HitEventReceived(engine::RaycastHit hit) {
    const Projectile* source = projectile();
    if (!source || !hit.collider) return;
    HitboxCollider* hitbox = hit.collider->GetComponent<HitboxCollider>();
    // Plain ground has no hitbox and takes no damage.
    if (!hitbox) return;
    DamageInfo info;
    info.source = source->sourceActor();
    info.amount = _damage;
    const float speed = glm::length(source->velocity());
    // The step is normalized so that speed and frame time do not change the push: a step of (0, 0,
    // 0.2) with force 5 gives (0, 0, 5).
    info.force = speed > 1e-6f ? source->velocity() / speed * _force : engine::Vector3{0, 0, 0};
    info.damageType = _damageType;
    info.damageTeam = source->damageTeam();
    hitbox->Hit(info);
}

void ProjectileHit_Damage::ReflectedEventReceived() {
    _damage *= kReflectDamageFactor;
}
