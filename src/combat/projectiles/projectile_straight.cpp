/*
 * Supplies the base's frame step with a constant forward motion and removes the projectile after
 * its first reported hit.
 */
#include "combat/projectiles/projectile_straight.h"

#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void Projectile_Straight::Fire() {
    if (!(_speed > 0) || !std::isfinite(_speed))
        engine::Log::Error(
            "Projectile_Straight on \"{}\": the speed {} is not a positive number; it stands where it "
            "is until it expires. Give it a speed in metres per second.",
            gameObject().name(), _speed);
    // Runs even after the error, so the removal timer is still started.
    Projectile::Fire();
}

engine::Vector3 Projectile_Straight::GetNextPosition() {
    // An infinite or NaN speed counts as 0.
    const float speed = std::isfinite(_speed) ? _speed : 0;
    return transform().position() + transform().forward() * (speed * engine::Time::deltaTime());
}

void Projectile_Straight::Reflected() {
    // The base calls this for the first reflection only: 10 becomes 30 and stays there.
    _speed *= kReflectSpeedFactor;
}

void Projectile_Straight::Hit(const engine::RaycastHit& hit) {
    Projectile::Hit(hit);
    engine::Destroy(&gameObject());
}
