#pragma once

#include <memory>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/events/float_event.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Input;
class Actor_Movement;

// The fire form's flame boost: jump pressed in the air pushes the form up (and forward with the
// stick pushed) along an authored curve, with gravity off and the yaw held for the boost's length.
// One boost per airborne phase: landing, or a bounce (RefreshMidairBoost), allows the next. The
// player's movement control adds speed for a while after a boost that started on the ground.
class Actor_FlameBoost : public ActorBehaviour {
public:
    using BoostEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kTimerCap = 100;         // seconds
    static constexpr float kBoostGap = 1.25f;       // seconds from a boost's start to the next
    static constexpr float kJumpAge = 0.2f;         // seconds a press waits after take-off
    static constexpr float kMinJumpAge = 0.01f;     // seconds: a press this close to take-off is the jump's
    static constexpr float kPowerFade = 0.5f;       // seconds off the ground over which power falls to min
    static constexpr float kCutInFrom = 0.75f;      // share of a boost after which another may cut in
    static constexpr float kStickThreshold = 0.5f;  // move-stick length that turns the boost forward
    static constexpr float kForwardShare = 0.5f;    // sideways share of the boost against its height
    static constexpr float kCancelFallSpeed = 1;    // m/s: landing slower than this cancels the show
    static constexpr float kCancelAfter = 0.15f;    // seconds into a boost before landing cancels it
    static constexpr float kLandedTimeSince = 10;   // seconds: landing after an air boost lifts the gap
    static constexpr float kTurnSmoothing = 20;     // hundredths of a second, the yaw request's
    static constexpr const char* kTag = "Flame Boost";

    // ---- Queries ----------------------------------------------------------------------------------
    bool boosting() const { return _boosting; }                         // a boost is under way
    bool boostedFromGround() const { return _boostedFromGround; }       // the last boost began grounded
    float timeSinceFlameBoost() const { return _timeSinceFlameBoost; }  // seconds since it began, capped
    bool usedMidairBoost() const { return _midairBoosted; }    // the one boost before landing is spent
    bool doubleTapQueued() const { return _doubleTapQueued; }  // a press waits for the jump to age
    const engine::Vector3& boostDirection() const { return _boostDirection; }  // m/s, the full boost
    float boostTimer() const { return _boostTimer; }                           // 0..1 through the boost
    MovementSource* movementSource() const { return _lateralMovementSource.get(); }
    GravityFreeze* gravityFreeze() const { return _gravityFreeze.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }

    // ---- Events -----------------------------------------------------------------------------------
    BoostEvent& forwardBoostEvent() { return _forwardBoostEvent; }  // for the effect drivers; not raised
    Corvo::Common::Utility::FloatEvent& upBoostEvent() { return _upBoostEvent; }  // 0 at every start
    BoostEvent& cancelBoostEvent() { return _cancelBoostEvent; }                  // landed during a boost

    // ---- Operations -------------------------------------------------------------------------------
    bool CanFlameBoost() const;    // the gate, the one-per-airborne rule, the gap and the jump's age
    static const Gate kBoostGate;  // the states that refuse a boost
    void RefreshMidairBoost() { _midairBoosted = false; }  // one more boost before landing (a bounce)
    void EndBoost();  // withdraws the requests; a running boost stops its rise

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;  // the running boost, a new one, landing
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    // Speeds in m/s: the strongest right after leaving the ground, the weakest half a second later.
    // A minimum above the maximum is taken as the other way round.
    void SetBoostPower(float minimum, float maximum);
    void SetBoostLength(float seconds) { _boostLength = seconds; }  // 0 or less: a boost ends at once
    // The share (clamped to 0..1) of the boost speed over the boost, time 0..1.
    void SetBoostCurve(engine::AnimationCurve curve) { _boostCurve = std::move(curve); }

private:
    void StartBoost();

    // Authored.
    float _boostPowerMin = 6;   // m/s
    float _boostPowerMax = 10;  // m/s
    float _boostLength = 0.5f;  // seconds
    engine::AnimationCurve _boostCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;

    // Requests it owns while boosting.
    std::unique_ptr<MovementSource> _lateralMovementSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;
    std::unique_ptr<RotationSource> _rotationSource;

    engine::Vector3 _boostDirection{0, 0, 0};  // m/s: the boost velocity at full curve
    float _boostTimer = 0;                     // 0..1 through the boost
    bool _midairBoosted = false;
    bool _doubleTapQueued = false;
    bool _boosting = false;
    bool _boostedFromGround = false;
    float _timeSinceFlameBoost = kTimerCap;  // seconds; "long ago" until the first boost

    BoostEvent _forwardBoostEvent;
    Corvo::Common::Utility::FloatEvent _upBoostEvent;
    BoostEvent _cancelBoostEvent;
};
