#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class Actor;
class FreeRunElement;

// Carries the element a free-running actor moves to, sits on, leaves or drops from.
class FreeRunElementEvent : public Corvo::Common::Utility::SecureEvent<FreeRunElement*> {
public:
    FreeRunElementEvent() = default;
};

// A piece of parkour furniture for free running: where the hero's body goes on it, which way he
// faces there, which way the free-running camera looks, and whether another actor holds it. The
// object also carries a collider on the layer "FreeRunning", through which the searches find it.
//
// Every answer is computed from the element's transform at the moment of asking, so an element that
// moves carries the hero with it. The base answers with the element's own position and yaw; the kinds
// (wall point, balance pole, swing pole, landing point) refine them.
class FreeRunElement : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetExtraCameraRotation(float degrees) { _extraCameraRotation = degrees; }
    void SetJumpPoint(FreeRunElement* jumpPoint) { _jumpPoint = jumpPoint; }
    void SetDisallowJumpOn(bool disallow) { _disallowJumpOn = disallow; }

    // ---- Queries ----------------------------------------------------------------------------------
    float extraCameraRotation() const { return _extraCameraRotation; }  // degrees; swing poles only
    FreeRunElement* jumpPoint() const { return _jumpPoint.Get(); }      // where a jump leads, or none
    bool disallowJumpOn() const { return _disallowJumpOn; }             // never the first of a run
    bool occupied() const;  // an actor holds it; a destroyed occupant is none
    bool CanOccupy() const { return !occupied(); }
    Actor* occupiedActor() const;

    // ---- Virtual operations, in slot order --------------------------------------------------------
    virtual void Occupy(Actor* actor);                // the actor has arrived on it
    virtual void Leave();                             // nobody holds it any more
    virtual engine::Vector3 GetGrabPosition() const;  // world space: the hero's feet
    // Degrees of yaw the hero faces; `rotationReversed` is written on every call.
    virtual float GetGrabRotation(const Actor* actor, bool& rotationReversed) const;
    virtual float GetCameraRotation(const Actor* actor) const;  // degrees of yaw the camera looks along

protected:
    float Yaw() const;  // the element's world yaw, degrees
    // The unsigned angle in degrees between the ground-plane (x, z) parts of two directions; 0 when
    // either has no length on the ground.
    static float GroundAngle(const engine::Vector3& a, const engine::Vector3& b);
    // The actor's forward and right; along +z and +x without an actor.
    static engine::Vector3 ActorForward(const Actor* actor);
    static engine::Vector3 ActorRight(const Actor* actor);

private:
    float _extraCameraRotation = 0;          // degrees, authored
    engine::Ref<FreeRunElement> _jumpPoint;  // authored
    bool _disallowJumpOn = false;            // authored
    engine::Ref<Actor> _occupiedActor;       // the actor sitting on it
};
