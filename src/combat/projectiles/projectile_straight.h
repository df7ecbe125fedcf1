#pragma once

#include "combat/projectiles/projectile.h"
#include "engine/core/log.h"

// Flies along its forward direction at a constant speed; a reflection triples the speed. Removed
// by its first hit.
class Projectile_Straight : public Projectile {
public:
    void Fire() override;  // a speed that is not positive is reported: it then stands still
    engine::Vector3 GetNextPosition() override;
    void Reflected() override;
    void Hit(const engine::RaycastHit& hit) override;

    static constexpr float kReflectSpeedFactor = 3;

    float speed() const { return _speed; }
    void SetSpeed(float metresPerSecond) { _speed = metresPerSecond; }  // authoring

private:
    float _speed = 10;  // metres per second
};
