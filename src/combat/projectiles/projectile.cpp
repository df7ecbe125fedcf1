/*
 * Moves a fired projectile one step per frame and reports what the step meets. Update calls Move,
 * which asks GetNextPosition for the goal, stores the difference as _velocity and lets CheckHit
 * sweep it before the position changes. A derived class shapes the flight through GetNextPosition
 * and adds to Hit and Reflected. The base itself only raises events, so removal on a hit is left
 * to the derived class.
 */
#include "combat/projectiles/projectile.h"

#include <cmath>

#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/projectiles/projectile_reflector.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"

using Corvo::Common::GameEvents::GameEventManager;

namespace {

// One infinite or NaN component is enough to reject the whole vector.
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Projectile::Start() {
    if (_fireOnStart) Fire();
}

void Projectile::Update() {
    if (_fired) Move();
}

void Projectile::OnDestroy() {
    if (!_triggersOnDie.empty()) GameEventManager::ExecuteTriggerList(_triggersOnDie);
}

void Projectile::Fire() {
    _fired = true;
    // The time counts from Fire; a projectile that was never fired gets no removal scheduled here.
    engine::Destroy(&gameObject(), kLifeSeconds);
}

void Projectile::InitializeActor(Actor* actor) {
    _sourceActor = actor;
}

Actor* Projectile::sourceActor() const {
    return _sourceActor.Get();
}

engine::Vector3 Projectile::GetNextPosition() {
    return transform().position();
}

void Projectile::Move() {
    const engine::Vector3 current = transform().position();
    const engine::Vector3 next = GetNextPosition();
    // A step that is not a number would carry the projectile off for good: it stays put instead.
    _velocity = Finite(next) ? next - current : engine::Vector3{0, 0, 0};
    // On a hit the position stays at the start of the step, while _velocity keeps the step so that
    // hit listeners can read the flight direction.
    if (!CheckHit()) transform().SetPosition(current + _velocity);
}

bool Projectile::CheckHit() {
    engine::Transform& self = transform();
    const float length = glm::length(_velocity);
    // Standing still it still feels the margin ahead, so a stalled projectile strikes what it touches.
    const engine::Vector3 direction = length > 1e-6f ? _velocity / length : self.forward();
    const int mask = engine::LayerMask::GetMask("Ground", "Hitbox");
    engine::RaycastHit hit;
    // The sweep is longer than the step: a step of 0.2 m is checked over 0.3 m, so a hit may be
    // reported slightly before contact.
    if (!engine::Physics::BoxCast(self.position(), {_size.x, _size.y, kSweepDepth}, direction, hit,
                                  self.rotation(), length + kSweepMargin, mask))
        return false;
    engine::Collider* struck = hit.collider;
    bool sideAllows = true;
    // Ground without a hitbox skips this test and leaves sideAllows true, so it is struck whatever
    // the side.
    if (const HitboxCollider* hitbox = struck->GetComponent<HitboxCollider>())
        if (const HitboxRoot* root = hitbox->root())
            sideAllows = HitboxRoot::CanDamageTeam(root->damageTeam(), _damageTeam);
    // Comes before the side test, so a reflector acts whatever side its hitbox is on. For a
    // projectile that cannot be reflected it is an ordinary collider.
    if (_canBeReflected)
        if (const ProjectileReflector* reflector = struck->GetComponent<ProjectileReflector>()) {
            // After turning, the projectile has the reflector's side, so meeting the same
            // reflector again does not turn it back.
            if (reflector->newDamageTeam() != _damageTeam) Reflect(reflector->newDamageTeam());
            return false;
        }
    if (!sideAllows) return false;
    Hit(hit);
    return true;
}

void Projectile::Reflect(DamageTeam newTeam) {
    _damageTeam = newTeam;
    engine::Transform& self = transform();
    engine::Vector3 heading = -self.forward();
    if (const Actor* source = _sourceActor.Get()) {
        const engine::Vector3 toSource =
            source->transform().position() + engine::Vector3{0, kReflectAimHeight, 0} - self.position();
        // A vector of almost no length has no usable direction, so the straight-back heading is
        // kept.
        if (glm::length(toSource) > 1e-4f) heading = toSource;
    }
    self.SetRotation(engine::math::LookRotation(heading));
    // Later reflections still change side and heading, but the event and the hook run once, so
    // their effects do not multiply again.
    if (_reflected) return;
    _reflected = true;
    _reflectedEvent.Invoke();
    Reflected();
}

void Projectile::Hit(const engine::RaycastHit& hit) {
    _projectileHitEvent.Invoke(hit);
}
