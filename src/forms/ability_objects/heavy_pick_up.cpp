/*
 * Moves a heavy object through being carried, thrown and broken, or put down again. PickUp
 * suspends collisions with the carrier, enters the object in the camera's shared ignore set and
 * stills its body. Release only records the throw; Update then flies the object by setting its
 * transform, and OnCollisionEnter deals the damage and breaks it. PutDown undoes what PickUp did,
 * a flight undoes the carrier's part on its way, and OnDestroy clears up whatever remains.
 */
#include "forms/ability_objects/heavy_pick_up.h"

#include <algorithm>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/multiplayer/multiplayer.h"

using Corvo::Common::GameEvents::GameEventManager;

Actor* HeavyPickUp::holdingActor() const {
    return _holdingActor.Get();
}

void HeavyPickUp::Awake() {
    _collider = GetComponent<engine::Collider>();
    _body = GetComponent<engine::Rigidbody>();
    if (!_collider)
        engine::Log::Error(
            "HeavyPickUp on \"{}\": it has no collider, so it can be neither found nor struck; add one.",
            gameObject().name());
}

// ---- Carrying -------------------------------------------------------------------------------------

void HeavyPickUp::PickUp(Actor* actor) {
    _holdingActor = actor;
    // Also restores the collisions of an earlier carrier, if any are still suspended, before
    // ignoring this one's.
    IgnoreCarrier(actor);
    Actor_Camera2::blockerIgnoreObjects().insert(engine::Ref<engine::GameObject>(&gameObject()));
    _timeSinceRelease = 0;
    _pickedUp = true;
    _cameraIgnored = true;
    HoldBody(true);
    if (!_firstPickup) {
        _firstPickup = true;
        GameEventManager::Execute(_gameEventTriggers);
    }
}

void HeavyPickUp::Release(const engine::Vector3& targetPosition, bool usingEndZone) {
    _startingPosition = transform().position();
    _targetPosition = targetPosition;
    // Restarts the flight at the hands. The carrier stays recorded and ignored for now, so the
    // object does not strike him as it leaves.
    _timeSinceRelease = 0;
    _pickedUp = false;
    _released = true;
    _usingEndZone = usingEndZone;
}

void HeavyPickUp::PutDown() {
    // A thrown object is no longer picked up, so this call cannot stop a flight.
    if (!_pickedUp) return;
    // Must be cleared, or the next Update would hold the body again and it would never fall.
    _pickedUp = false;
    IgnoreCarrier(nullptr);
    _holdingActor = nullptr;
    LeaveCameraIgnoreSet();
    HoldBody(false);
}

// ---- The flight -----------------------------------------------------------------------------------

void HeavyPickUp::Update() {
    // Repeated every frame because physics may give the body new velocity, which would fight the
    // position set through the transform.
    if (_pickedUp || _released) HoldBody(true);
    if (!_released) return;
    const float dt = engine::Time::deltaTime();
    transform().Rotate({kSpinSpeed * dt, 0, 0});
    // The cap lies above the end value, so the end test below is sure to be met, after about 60
    // seconds (100 / 1.666) without an impact.
    _timeSinceRelease = engine::math::MoveTowards(_timeSinceRelease, kFlightCap, kFlightSpeed * dt);
    const float t = _timeSinceRelease;
    // The parameter is not clamped to 1, so the line runs on past the target: from x = 0 toward x
    // = 6 the object is at 3 for t = 0.5, at 6 for t = 1 and at 12 for t = 2. A longer throw is
    // therefore faster, not later. The curve's height counts double.
    transform().SetPosition(_startingPosition + t * (_targetPosition - _startingPosition) +
                            engine::math::Up() * (2 * _heightCurve.Evaluate(t)));
    // About 0.3 seconds into the flight (0.5 / 1.666) the carrier can be struck like anyone else,
    // and later hits name no source.
    if (t > kForgetCarrierAfter && _holdingActor) {
        IgnoreCarrier(nullptr);
        _holdingActor = nullptr;
        LeaveCameraIgnoreSet();
    }
    if (t >= kFlightEnd) {
        _released = false;
        engine::Destroy(&gameObject());
    }
}

void HeavyPickUp::OnCollisionEnter(const engine::Collision& collision) {
    // An object at rest hurts nobody, and one that has broken does nothing more.
    if (_broken || (!_pickedUp && !_released)) return;
    if (engine::GameObject* other = collision.gameObject())
        if (Actor* actor = other->GetComponentInParent<Actor>()) {
            // Returns before the break as well, so a throw that meets a protected player flies on.
            if (actor->GetBehaviour<Actor_Player>() && !Multiplayer::canAttackEachOther()) return;
            HitActor(*actor);
        }
    // A carried object hurts what it touches but stays whole; only a thrown one breaks, on actors
    // and scenery alike.
    if (_released) Break();
}

void HeavyPickUp::HitActor(Actor& actor) {
    Actor_HealthAndDeath* health = actor.GetBehaviour<Actor_HealthAndDeath>();
    // An actor without health is neither hurt nor pushed.
    if (!health) return;
    engine::Vector3 direction(0, 0, 0);
    if (_released) {
        // The push follows the throw over the ground: from (0, 2, 0) to (3, 0, 4) the flat offset
        // has length 5, the direction is (0.6, 0, 0.8) and the force (6, 0, 8).
        engine::Vector3 flat = _targetPosition - _startingPosition;
        flat.y = 0;
        // A straight vertical throw leaves the direction at zero, since normalizing a zero vector
        // would give invalid numbers. The damage still lands, without force.
        if (glm::length(flat) >= kMinimumPushOffset) direction = glm::normalize(flat);
    } else {
        direction = transform().forward();
        if (auto* controller = actor.gameObject().GetComponent<engine::CharacterController>())
            controller->Move(direction * kCarriedPush);
    }
    DamageInfo damage;
    damage.source = _holdingActor;
    damage.amount = kHitDamage;
    damage.force = direction * kHitForce;
    damage.damageType = DamageType::Physical;
    damage.damageTeam = DamageTeam::Player1;
    health->DamageReceived(damage);
}

void HeavyPickUp::Break() {
    _broken = true;
    _released = false;
    _pickedUp = false;
    if (!_usingEndZone) GameEventManager::Execute(_gameEventTriggersOnBreak);
    if (!_destroyEvent.empty()) engine::Audio::PlayOneShot(_destroyEvent, transform().position());
    if (engine::ParticleSystem* particles = _destroyParticles.Get()) {
        // Detached first, or the particles would be destroyed along with this object.
        particles->transform().SetParent(nullptr, true);
        particles->Play();
        engine::Destroy(&particles->gameObject(), 5);
    }
    engine::Destroy(&gameObject());
}

// ---- Bookkeeping ----------------------------------------------------------------------------------

void HeavyPickUp::OnDestroy() {
    // Covers an object destroyed while carried or early in its flight, which would otherwise leave
    // its entry in the shared camera set.
    IgnoreCarrier(nullptr);
    LeaveCameraIgnoreSet();
}

void HeavyPickUp::IgnoreCarrier(Actor* carrier) {
    engine::Collider* own = _collider.Get();
    // Restores the old pairs before the list is cleared, as the list is the only record of them.
    // Colliders that no longer exist are skipped.
    for (const engine::Ref<engine::Collider>& ref : _ignoredColliders)
        if (engine::Collider* theirs = ref.Get(); theirs && own)
            engine::Physics::IgnoreCollision(*own, *theirs, false);
    _ignoredColliders.clear();
    if (!carrier || !own) return;
    std::vector<engine::Collider*> colliders;
    carrier->gameObject().GetComponentsInChildren<engine::Collider>(colliders, true);
    for (engine::Collider* theirs : colliders) {
        engine::Physics::IgnoreCollision(*own, *theirs, true);
        _ignoredColliders.emplace_back(theirs);
    }
}

void HeavyPickUp::LeaveCameraIgnoreSet() {
    if (!_cameraIgnored) return;
    Actor_Camera2::blockerIgnoreObjects().erase(engine::Ref<engine::GameObject>(&gameObject()));
    _cameraIgnored = false;
}

void HeavyPickUp::HoldBody(bool hold) {
    engine::Rigidbody* body = _body.Get();
    if (!body) return;
    // The gravity setting is saved only on the change to held. Saving it on every call would store
    // the false set here and lose the authored value.
    if (hold && !_bodyHeld) {
        _bodyUsedGravity = body->useGravity();
        body->SetUseGravity(false);
    } else if (!hold && _bodyHeld) {
        body->SetUseGravity(_bodyUsedGravity);
    }
    _bodyHeld = hold;
    // Cleared on letting go too, so an object put down starts its fall from rest.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
}
