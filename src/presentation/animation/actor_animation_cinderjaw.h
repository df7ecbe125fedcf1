#pragma once

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "presentation/animation/actor_animation_fighter.h"

class Actor_FireShoot;
class Actor_FlameBoost;

// The fire form's driver. Besides the fighter's work it breathes the fire stream (turning with its
// aim) and rides the flame boost, its model tilting over the boost along an authored curve.
//
// Animator names it adds: "Cinderjaw/Shooting", "Cinderjaw/ShootTurn",
// "Cinderjaw/FlameBoostForward", "Cinderjaw/FlameBoostUp", "Cinderjaw/CancelFlameBoost" and
// "Cinderjaw/CancelFireShoot".
class Actor_Animation_Cinderjaw : public Actor_Animation_Fighter {
public:
    static constexpr float kTimerCap = 100;       // seconds: "long ago"
    static constexpr float kBoostSquash = 1.15f;  // the model's stretch as a boost lifts it

    // ---- Authoring --------------------------------------------------------------------------------
    // The share of the boost's tilt over the boost, by the fraction of the tilt's length gone.
    void SetBoostTiltCurve(engine::AnimationCurve curve) { _boostTiltCurve = std::move(curve); }
    // Seconds over which the curve runs; one not above 0 is logged and refused.
    void SetTiltLength(float seconds);

    // ---- Queries ----------------------------------------------------------------------------------
    float timeSinceBoost() const { return _timeSinceBoost; }  // seconds, capped at kTimerCap
    float lastBoostTilt() const { return _lastBoostTilt; }    // degrees

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // the fire stream and the flame boost
    void UpdateBehaviour() override;                       // stream, then the boost's tilt
    void TerminateBehaviour() override;                    // the tilt is dropped at once

private:
    void UpdateFireShoot();
    void UpdateFlameBoostPitch();
    void FlameBoostForwardReceived();
    void FlameBoostUpReceived(float tilt);
    void CancelFlameBoostReceived();
    void CancelFireShootReceived();

    engine::AnimationCurve _boostTiltCurve;     // authored; no keys: no tilt
    engine::Ref<Actor_FlameBoost> _flameBoost;  // siblings; each may be none
    engine::Ref<Actor_FireShoot> _fireShoot;
    float _timeSinceBoost = kTimerCap;  // seconds
    float _tiltLength = 0.95f;          // seconds over which the curve runs
    float _lastBoostTilt = 0;           // degrees, as the last boost carried it
};
