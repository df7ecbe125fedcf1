/*
 * Adds the fire stream and the flame boost to the fighter's animation. The stream is polled every
 * frame, while the boosts and both cancels arrive as events. An upward boost stores its tilt and
 * restarts a timer; each update then reads the authored curve at that time and passes the scaled
 * angle to the fighter's pitch, which eases the model toward it.
 */
#include "presentation/animation/actor_animation_cinderjaw.h"

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_flame_boost.h"

// The negated comparison also refuses NaN, which a plain test for zero or less would let through
// to the division in UpdateFlameBoostPitch.
void Actor_Animation_Cinderjaw::SetTiltLength(float seconds) {
    // The curve is read at the time since the boost over this length.
    if (!(seconds > 0)) {
        engine::Log::Error(
            "Actor_Animation_Cinderjaw on \"{}\": a tilt length of {} s is refused; it keeps {} s. Give a "
            "length above 0.",
            gameObject().name(), seconds, _tiltLength);
        return;
    }
    _tiltLength = seconds;
}

void Actor_Animation_Cinderjaw::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Fighter::AssignActorReferences(newActor);
    if (!animator()) return;
    _flameBoost = GetBehaviour<Actor_FlameBoost>();
    _fireShoot = GetBehaviour<Actor_FireShoot>();
    if (Actor_FlameBoost* boost = _flameBoost.Get()) {
        boost->forwardBoostEvent().AddListener(this, &Actor_Animation_Cinderjaw::FlameBoostForwardReceived);
        boost->upBoostEvent().AddListener(this, &Actor_Animation_Cinderjaw::FlameBoostUpReceived);
        boost->cancelBoostEvent().AddListener(this, &Actor_Animation_Cinderjaw::CancelFlameBoostReceived);
    }
    if (Actor_FireShoot* fire = _fireShoot.Get())
        fire->cancelFireShootEvent().AddListener(this, &Actor_Animation_Cinderjaw::CancelFireShootReceived);
}

void Actor_Animation_Cinderjaw::TerminateBehaviour() {
    Actor_Animation_Fighter::TerminateBehaviour();
    // Unsmoothed, so target and current pitch both become 0. SetPitch only writes those two
    // numbers, so it does not matter that the base has already given up the mesh holder.
    SetPitch(0, false);
}

void Actor_Animation_Cinderjaw::UpdateBehaviour() {
    Actor_Animation_Fighter::UpdateBehaviour();
    if (!animator()) return;
    UpdateFireShoot();
    UpdateFlameBoostPitch();
}

void Actor_Animation_Cinderjaw::UpdateFireShoot() {
    engine::Animator* animator = this->animator();
    const Actor_FireShoot* fire = _fireShoot.Get();
    // Both parameters are written even without the sibling, as false and 0, so the shooting pose
    // cannot stay on after the sibling is gone.
    animator->SetBool("Cinderjaw/Shooting", fire && fire->shooting());
    animator->SetFloat("Cinderjaw/ShootTurn", fire ? fire->turning() : 0.0f);
}

// The fighter's easing carries the model toward this pitch, so the tilt also eases back out.
void Actor_Animation_Cinderjaw::UpdateFlameBoostPitch() {
    _timeSinceBoost = engine::math::MoveTowards(_timeSinceBoost, kTimerCap, engine::Time::deltaTime());
    // With the default length, 0.475 s after the boost is fraction 0.5; if the curve gives 0.6
    // there and the boost carried 30 degrees, the target is 18. The base update has already eased
    // this frame, so a new target shows from the next one. It also replaces any pitch target set
    // elsewhere since the last update.
    SetPitch(_boostTiltCurve.Evaluate(_timeSinceBoost / _tiltLength) * _lastBoostTilt, true);
}

void Actor_Animation_Cinderjaw::FlameBoostForwardReceived() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Cinderjaw/FlameBoostForward");
}

void Actor_Animation_Cinderjaw::FlameBoostUpReceived(float tilt) {
    engine::Animator* animator = this->animator();
    if (!animator) return;
    _lastBoostTilt = tilt;
    animator->SetTrigger("Cinderjaw/FlameBoostUp");
    // Only the upward boost restarts the curve; the forward one leaves the tilt alone.
    _timeSinceBoost = 0;
    SetSquashTarget(kBoostSquash);
}

void Actor_Animation_Cinderjaw::CancelFlameBoostReceived() {
    engine::Animator* animator = this->animator();
    if (!animator) return;
    animator->SetTrigger("Cinderjaw/CancelFlameBoost");
    // Without this the next update would pick the curve up again in mid-tilt and undo the zero
    // pitch set below. At the cap the fraction is about 105 (100 / 0.95), far beyond the tilt's
    // run.
    _timeSinceBoost = kTimerCap;
    SetPitch(0, true);
}

void Actor_Animation_Cinderjaw::CancelFireShootReceived() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Cinderjaw/CancelFireShoot");
}
