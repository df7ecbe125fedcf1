#pragma once

#include "combat/damage/damage_team.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

class Actor;

// Announces what a projectile struck: point, normal, distance and the collider.
class ProjectileHitEvent : public Corvo::Common::Utility::SecureEvent<engine::RaycastHit> {};

// An object that flies on its own once fired. Each frame it sweeps a thin box along its step on the
// layers "Ground" and "Hitbox" and raises projectileHitEvent on what it strikes; listeners on the
// same object (ProjectileHit) turn the hit into damage. It passes through the hitboxes of its own
// side, and one that may be reflected changes sides on a ProjectileReflector of another side and
// turns back toward whoever fired it. A fired projectile is removed kLifeSeconds later whatever
// happens.
class Projectile : public engine::Component {
public:
    using ReflectedEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kLifeSeconds = 15;      // game seconds from Fire to removal
    static constexpr float kSweepDepth = 0.05f;    // metres: half the swept box's length
    static constexpr float kSweepMargin = 0.1f;    // metres swept beyond the frame's step
    static constexpr float kReflectAimHeight = 1;  // metres above the source actor a reflection aims

    // ---- Commands ---------------------------------------------------------------------------------
    virtual void Fire();                              // flies from the next frame on; removal is scheduled
    virtual void InitializeActor(Actor* actor);       // who fired it (may be none)
    virtual engine::Vector3 GetNextPosition();        // where this frame's step ends; the base stays put
    virtual void Move();                              // one step, unless it struck something
    virtual bool CheckHit();                          // sweeps this frame's step; true when it struck
    virtual void Reflected() {}                       // the first reflection; nothing in the base
    virtual void Hit(const engine::RaycastHit& hit);  // raises projectileHitEvent

    // ---- Queries ----------------------------------------------------------------------------------
    bool fired() const { return _fired; }
    bool reflected() const { return _reflected; }
    Actor* sourceActor() const;
    DamageTeam damageTeam() const { return _damageTeam; }
    bool canBeReflected() const { return _canBeReflected; }
    // World units of the current frame's step (per frame, not per second).
    const engine::Vector3& velocity() const { return _velocity; }
    ProjectileHitEvent& projectileHitEvent() { return _projectileHitEvent; }
    ReflectedEvent& reflectedEvent() { return _reflectedEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetFireOnStart(bool fireOnStart) { _fireOnStart = fireOnStart; }
    void SetSize(const engine::Vector2& size) { _size = size; }  // metres: half across, half up
    void SetDamageTeam(DamageTeam team) { _damageTeam = team; }
    void SetCanBeReflected(bool canBeReflected) { _canBeReflected = canBeReflected; }
    void SetTriggersOnDie(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggersOnDie = std::move(triggers);
    }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The reflector of another side turns it toward its source (or straight back) and joins it to
    // that side; the first time it also counts as reflected.
    void Reflect(DamageTeam newTeam);

    bool _fireOnStart = false;
    engine::Vector2 _size{0.1f, 0.1f};
    DamageTeam _damageTeam = DamageTeam::Neutral;
    bool _canBeReflected = false;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnDie;
    bool _fired = false;
    bool _reflected = false;
    engine::Ref<Actor> _sourceActor;
    engine::Vector3 _velocity{0, 0, 0};
    ProjectileHitEvent _projectileHitEvent;
    ReflectedEvent _reflectedEvent;
};
