#pragma once

#include <memory>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Attack;
class Actor_Camera2;
class Actor_Input;
class Actor_Movement;

// The player's dodge: a short dash along the stick (or straight ahead) shaped by a curve, during
// which he cannot be damaged and cannot attack. A dodge pressed during an attack waits until the
// attack's timeline has finished, and is asked of the gate again then.
//
// The dash overrides the player's own movement and turning until less than the additive time is
// left; from then on it only adds to his movement, so he can steer out of it.
class Actor_Dodge : public ActorBehaviour {
public:
    using DodgeEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kTimeSinceDodgeCap = 10;  // seconds
    static constexpr float kStickThreshold = 0.1f;   // a shorter stick dashes straight ahead
    static constexpr float kRotationSmoothing = 16;  // hundredths of a second

    // ---- Queries ----------------------------------------------------------------------------------
    bool dodging() const { return _dodging; }         // a dash is under way
    DodgeEvent& dodgeEvent() { return _dodgeEvent; }  // a dash starts
    bool dodgeQueuedAfterAttack() const { return _dodgeQueuedAfterAttack; }
    float dodgeTimer() const { return _dodgeTimer; }                           // seconds of the dash left
    const engine::Vector3& dodgeDirection() const { return _dodgeDirection; }  // unit, ground plane
    float timeSinceDodge() const { return _timeSinceDodge; }                   // seconds, capped
    // The held requests; none when not held.
    const MovementSource* movementSource() const { return _movementSource.get(); }
    const RotationSource* rotationSource() const { return _rotationSource.get(); }

    // ---- Commands ---------------------------------------------------------------------------------
    // Dodges when the gate lets it: at once, or once the current attack's timeline has finished.
    void TryDodge();
    // The gate: the delay since the last dodge has passed, he stands on the ground (with a mover)
    // and no state of kDodgeGate holds. It reads neither `dodging` nor the pause state.
    bool CanDodge() const;
    static const Gate kDodgeGate;  // the states that refuse a dodge
    void Dodge();                  // starts a dash, ungated

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // the siblings the dash reads
    void UpdateBehaviour() override;                       // the press, the timers and the dash
    void TerminateBehaviour() override;                    // drops the requests

    // ---- Authoring --------------------------------------------------------------------------------
    // length: seconds of the dash; force: its peak speed in m/s; curve: the speed factor over the
    // dash's progress 0..1; becomeAdditiveTime: seconds left at which it stops overriding; delay:
    // seconds from one dodge to the next.
    void SetDodge(float length, float force, engine::AnimationCurve curve, float becomeAdditiveTime,
                  float delay);

private:
    engine::Vector3 DashMotion() const;  // m/s for the current timer
    void DestroySources();

    // Authored.
    float _dodgeLength = 0.4f;  // seconds
    float _dodgeForce = 12;     // m/s at a curve value of 1
    engine::AnimationCurve _dodgeCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    float _becomeAdditiveTime = 0.1f;  // seconds left
    float _dodgeDelay = 0.6f;          // seconds

    // Siblings, cached; each may be none (then it never refuses).
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_Camera2> _camera;

    bool _dodgeQueuedAfterAttack = false;
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    float _dodgeTimer = 0;                       // seconds of the dash left
    engine::Vector3 _dodgeDirection{0, 0, 0};    // unit on the ground plane, or zero
    float _timeSinceDodge = kTimeSinceDodgeCap;  // seconds; "long ago" until the first dodge
    bool _dodging = false;
    DodgeEvent _dodgeEvent;
};
