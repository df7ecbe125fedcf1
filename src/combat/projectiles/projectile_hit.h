#pragma once

#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/component.h"

class Projectile;

// The base of what a projectile's strike does: on start it listens to the projectile's hit event,
// and to its reflected event when the projectile can be reflected. Both reactions are empty here.
class ProjectileHit : public engine::Component {
public:
    virtual void HitEventReceived(engine::RaycastHit hit) { (void)hit; }
    virtual void ReflectedEventReceived() {}

    Projectile* projectile() const;
    void SetProjectile(Projectile* projectile);  // authoring

protected:
    void Start() override;

private:
    engine::Ref<Projectile> _projectile;
};
