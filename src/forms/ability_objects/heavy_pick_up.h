#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

class Actor;
class HeavyPickUp;
namespace engine {
class Rigidbody;
}

// Which end-zone outcome a liftable object sets off.
enum class HeavyPickUpType : int32_t { Rock = 0, Planks = 1, Pumpkins = 2 };

// Carries one liftable object.
class HeavyPickUpEvent : public Corvo::Common::Utility::SecureEvent<HeavyPickUp*> {
public:
    HeavyPickUpEvent() = default;
};

// A heavy object the strong form can lift, carry, throw and put down. It rests where it lies until
// a carrier picks it up; then the carrier places it every frame. Released toward a target it flies
// a straight line through the target (and on beyond it), raised by its height curve and spinning,
// hurts the actors it meets and breaks on its first impact.
//
// It needs a collider. Contacts are reported only where a dynamic body takes part, so a liftable
// object carries a dynamic Rigidbody to break on the ground and on enemies' controllers: while it
// is carried or flies that body is held still (no gravity, no velocity), and when it is put down it
// falls again as authored.
class HeavyPickUp : public engine::Component {
public:
    static constexpr float kSpinSpeed = 360;            // degrees per second about its own x axis in flight
    static constexpr float kFlightSpeed = 1.666f;       // flight parameter per second: the target in ~0.6 s
    static constexpr float kFlightCap = 101;            // the flight parameter moves toward this...
    static constexpr float kFlightEnd = 100;            // ...and the object is gone once it gets here
    static constexpr float kForgetCarrierAfter = 0.5f;  // flight parameter past which the carrier is let go
    static constexpr float kHitDamage = 3;              // health points per actor struck
    static constexpr float kHitForce = 10;              // knock-back strength
    static constexpr float kCarriedPush = 4;            // metres a carried object shoves a controller
    static constexpr float kMinimumPushOffset = 0.00001f;  // metres of horizontal throw below which no push

    // ---- Queries ----------------------------------------------------------------------------------
    float pivotOffset() const { return _pivotOffset; }  // metres below the hands' midpoint while carried
    bool pickedUp() const { return _pickedUp; }         // carried
    bool released() const { return _released; }         // in flight
    Actor* holdingActor() const;                        // the carrier; none late in a flight
    bool canThrow() const { return _canThrow; }
    HeavyPickUpType type() const { return _type; }
    bool cameraIgnored() const { return _cameraIgnored; }   // in the camera's obstruction ignore set
    bool usingEndZone() const { return _usingEndZone; }     // thrown inside a throw zone
    float flightTime() const { return _timeSinceRelease; }  // the flight parameter
    const engine::Vector3& startingPosition() const { return _startingPosition; }
    const engine::Vector3& targetPosition() const { return _targetPosition; }

    // ---- Commands (the carrier) -------------------------------------------------------------------
    // Taken by `actor`: no collisions with any of his colliders, out of the camera's way; the first
    // pick-up ever runs the pick-up triggers.
    void PickUp(Actor* actor);
    // Thrown from where it is toward `targetPosition`; `usingEndZone` keeps the break triggers quiet.
    void Release(const engine::Vector3& targetPosition, bool usingEndZone);
    // Let go where it is, without a flight: the carrier's collisions come back, the camera sees it
    // again and its body falls as authored, so it rests beside him and can be lifted again.
    void PutDown();
    void SetCanThrow(bool canThrow) { _canThrow = canThrow; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPivotOffset(float metres) { _pivotOffset = metres; }
    void SetGameEventTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventTriggers = std::move(triggers);
    }
    void SetGameEventTriggersOnBreak(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventTriggersOnBreak = std::move(triggers);
    }
    void SetHeightCurve(engine::AnimationCurve curve) { _heightCurve = std::move(curve); }
    void SetDestroyEvent(std::string path) { _destroyEvent = std::move(path); }
    void SetDestroyParticles(engine::ParticleSystem* particles) { _destroyParticles = particles; }
    void SetType(HeavyPickUpType type) { _type = type; }

private:
    void Awake() override;
    void Update() override;  // the flight; holds the body still while carried or flying
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void HitActor(Actor& actor);
    void Break();
    void IgnoreCarrier(Actor* carrier);  // none: restores what was ignored
    void LeaveCameraIgnoreSet();
    void HoldBody(bool hold);

    float _pivotOffset = 0;
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventTriggers;         // first pick-up only
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventTriggersOnBreak;  // not in end-zone throws
    engine::AnimationCurve _heightCurve;                                        // of the flight parameter
    std::string _destroyEvent;                                                  // audio path; may be empty
    engine::Ref<engine::ParticleSystem> _destroyParticles;                      // may be none
    bool _canThrow = true;
    HeavyPickUpType _type = HeavyPickUpType::Rock;

    bool _pickedUp = false;
    bool _released = false;
    bool _broken = false;  // its break has run: later contacts of the same step change nothing
    engine::Ref<Actor> _holdingActor;
    bool _firstPickup = false;
    float _timeSinceRelease = 0;  // the flight parameter: 0 at the hands, 1 at the target
    engine::Vector3 _startingPosition{0, 0, 0};
    engine::Vector3 _targetPosition{0, 0, 0};
    bool _usingEndZone = false;
    bool _cameraIgnored = false;

    engine::Ref<engine::Collider> _collider;                       // its own, found when it wakes
    engine::Ref<engine::Rigidbody> _body;                          // the same; may be none
    std::vector<engine::Ref<engine::Collider>> _ignoredColliders;  // the carrier's, while ignored
    bool _bodyHeld = false;
    bool _bodyUsedGravity = true;  // the body's authored gravity, given back when it is let go
};
