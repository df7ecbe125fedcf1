/*
 * Connects a hit reaction to its projectile's events, so that a derived class only has to override
 * the two handlers.
 */
#include "combat/projectiles/projectile_hit.h"

#include "combat/projectiles/projectile.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

Projectile* ProjectileHit::projectile() const {
    return _projectile.Get();
}

void ProjectileHit::SetProjectile(Projectile* projectile) {
    _projectile = projectile;
}

// The projectile must be set before this runs. Whether it can be reflected is also read only here,
// so allowing it later adds no listener.
void ProjectileHit::Start() {
    Projectile* projectile = _projectile.Get();
    if (!projectile) {
        engine::Log::Error(
            "ProjectileHit on \"{}\" has no projectile; its hits do nothing. Give it the "
            "projectile it listens to.",
            gameObject().name());
        return;
    }
    projectile->projectileHitEvent().AddListener(this, &ProjectileHit::HitEventReceived);
    if (projectile->canBeReflected())
        projectile->reflectedEvent().AddListener(this, &ProjectileHit::ReflectedEventReceived);
}
