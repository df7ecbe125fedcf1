#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/damage/damage_info.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/timer.h"
#include "engine/runtime/routine.h"
#include "foundation/utility/wiggle.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/actor_movement.h"

namespace engine {
class Collider;
class LineRenderer;
class ParticleSystem;
class Prefab;
}  // namespace engine
class Actor_Attack;
class Actor_Enemy;
class Actor_Enemy_VO;
class Actor_HealthAndDeath;
class Actor_MovementHover;
class GrapplingPoint;
class MovementSource;
class RotationSource;

// The base of every enemy brain. It runs one state at a time as a routine on this behaviour,
// measures the target (chosen by Actor_Enemy) every frame, turns the enemy's yaw request toward a
// wanted yaw and smooths its movement request toward a wanted velocity, and offers the steering the
// kinds' states use: approach or back away without clumping and with a wiggle, circle the target,
// stand still, and a ledge test. It also owns the shock stun: its timer and its spreading to nearby
// enemies.
//
// States leave by calling ChangeState with the next state, got through a virtual state operation,
// so a kind that overrides one state operation replaces that state wherever it is entered. The
// base holds the states every kind shares (frozen, dead, the standard knock-back, grappled); a kind
// names its first state and the knock-back's exit by overriding EnterFirstState and
// EnterGettingHitExit.
//
// A dead enemy never fights on: once its health reports it dead, every state change but the one to
// the dead state is refused.
//
// The voice (Actor_Enemy_VO) is optional: without it the brain fights in silence. The shared states
// speak for every kind: the knock-back's second step plays the die sound when the hit killed and
// the get-hit sound when it did not, and a grapple plays the get-hit sound.
class Actor_EnemyAI_Base : public ActorBehaviour {
public:
    using SpeedType = Actor_Movement::MovementSpeedType;

    Actor_EnemyAI_Base();
    ~Actor_EnemyAI_Base() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRunSpeed(float unitsPerSecond) { _runSpeed = unitsPerSecond; }
    void SetWiggle(float strengthDegrees, float frequency);  // frequency: noise units per game second
    void SetRotateTowardsPlayerSpeed(float degreesPerSecond) { _rotateTowardsPlayerSpeed = degreesPerSecond; }
    void SetGetHitCurve(engine::AnimationCurve curve) { _getHitCurve = std::move(curve); }  // over 0..1
    void SetWeight(float weight) { _weight = weight; }  // divides the knock-back force; positive
    // Optional effects: the one that plays while shock-stunned, and the line drawn toward the enemy
    // a shock came from.
    void SetShockStunEffect(engine::ParticleSystem* effect);
    void SetShockPropagateLine(engine::LineRenderer* line);
    // The point whose got-grappled event stuns the kinds that can be grappled; none: never grappled.
    void SetGrapplingPoint(GrapplingPoint* point);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings and their events
    void InitializeBehaviour(Actor* newActor) override;    // the movement and yaw requests, the noise
    void UpdateBehaviour() override;     // measures, turning, smoothing, the shock-stun timer
    void TerminateBehaviour() override;  // the requests leave the mover

    // ---- State machine ----------------------------------------------------------------------------
    // Stops the running state and starts `state`, whose first step runs before this returns.
    virtual void ChangeState(engine::Routine state, std::string_view stateName);
    virtual void StopCurrentState();

    // ---- Steering (write the wanted velocity and yaw) -----------------------------------------------
    virtual void MoveTowardsTarget(float speed, bool dontClump, bool wigglyMovement);  // speed < 0: away
    virtual bool AboutToWalkOffLedge();  // a drop of more than 2 units ahead, or no ground within reach
    virtual void StopMoving();
    virtual void HoverAroundTarget(float radius);  // circles the target, drifting with the noise

    // ---- Target measures ----------------------------------------------------------------------------
    virtual float GetAngleToTarget();                // degrees; the own facing while not aggroed
    virtual engine::Vector3 GetDirectionToTarget();  // flat unit vector; the own forward while not aggroed
    virtual float GetDistanceToTarget();             // flat; 0 while not aggroed
    virtual void SetTargetRotation(float yawDegrees);
    virtual void AddToTargetRotation(float degrees);

    // ---- Listeners --------------------------------------------------------------------------------
    virtual void DamageReceived(const DamageInfo& damageInfo);  // a passed-on shock: its line effect
    virtual void GainAggroReceived(Actor* target);              // measures the new target at once
    virtual void LoseAggroReceived(Actor* target);              // nothing here
    virtual void PropagateShockStun(const DamageInfo& shock);   // spreads it to nearby enemies in 0.1 s
    virtual engine::Routine ShockLineRendererRoutine(engine::Ref<Actor> source);
    virtual engine::Routine PropagateShockStunRoutine(DamageInfo shock);
    // The grapple's pull: stunned for 3 s in State_Grappled, then the first state.
    virtual void GrappledReceived();
    // The grappling point's got-grappled event; a kind that cannot be grappled at times refuses here.
    virtual void GrappleReceived() { GrappledReceived(); }

    // ---- Queries ----------------------------------------------------------------------------------
    bool shockStunned() const { return engine::TimeExceeds(_shockStunTimer, 0); }
    float shockStunTimer() const { return _shockStunTimer; }  // game seconds; rests at -1
    float grappleStunTimer() const { return _grappleStunTimer; }
    bool _grappleStunned() const { return engine::TimeExceeds(_grappleStunTimer, 0); }
    // The alternating facing flag of the kinds that have one: some states face the target only while set.
    bool rotatingTowardsTarget() const { return _rotatingTowardsTarget; }
    float runSpeed() const { return _runSpeed; }                 // units per second
    const std::string& stateName() const { return _stateName; }  // empty while no state runs
    float distanceToTarget() const { return _distanceToTarget; }
    float angleToTarget() const { return _angleToTarget; }
    const engine::Vector3& directionToTarget() const { return _directionToTarget; }
    const engine::Vector3& targetMoveDirection() const { return _targetMoveDirection; }  // wanted velocity
    float targetRotation() const { return _targetRotation; }  // wanted yaw, degrees
    bool aboutToWalkOffLedge() const { return _aboutToWalkOffLedge; }
    const MovementSource* movementSource() const { return _movementSource.get(); }
    const RotationSource* rotationSource() const { return _rotationSource.get(); }

protected:
    // ---- Shared states ------------------------------------------------------------------------------
    virtual engine::Routine State_Frozen();  // stands still until an event changes the state
    virtual engine::Routine State_Dead();    // does nothing, for good
    virtual engine::Routine State_GettingHit(DamageInfo hit);  // the standard knock-back, 0.5 s
    virtual engine::Routine State_Grappled();                  // stands still while the grapple stun runs
    // The kind's first state (the base has none of its own: it freezes) and the knock-back's exit:
    // back to the grapple stun while it runs, else the first state.
    virtual void EnterFirstState();
    virtual void EnterGettingHitExit();
    // The grapple stun's hooks for a kind: each frame it still runs (game seconds left), and its end,
    // just before the first state.
    virtual void GrappleStunStepped(float /*secondsLeft*/) {}
    virtual void GrappleStunEnded() {}
    // The knock-back's hooks for a kind: after each of its steps (game seconds since the hit), and
    // once it has run out, asked every frame whether to stand on before the exit.
    virtual void KnockBackStepped(const DamageInfo& /*hit*/, float /*elapsedSeconds*/) {}
    virtual bool HoldAfterKnockBack() { return false; }
    void EnterFrozen();
    void EnterDead();
    void EnterGettingHit(const DamageInfo& hit);
    void EnterGrappled();
    // Enters a knock-back of a kind's own, which checks the death of the hit that brought it on its
    // next step (through KnockBackFoundDead) instead of leaving it to the die event.
    void EnterKnockBack(engine::Routine state, std::string_view stateName);
    // The knock-back's death check, once: from now on a death comes through the die event.
    bool KnockBackFoundDead();

    // ---- For the kinds --------------------------------------------------------------------------------
    void SetSpeedType(SpeedType type);  // what the animation shows; nothing without a mover
    void SetShockStunTimer(float seconds) { _shockStunTimer = seconds; }
    // The wanted velocity (units per second) a kind's own steering writes; smoothed into the request.
    void SetTargetMoveDirection(const engine::Vector3& velocity) { _targetMoveDirection = velocity; }
    void SetGrappleStunTimer(float seconds) { _grappleStunTimer = seconds; }
    // One step of a state's normalised timer: it reaches 1 when `lengthSeconds` game seconds have passed.
    static float AdvanceTimer(float timer, float lengthSeconds);
    // Aggroed and strictly nearer than `outerDistance` (flat).
    bool InRange(float outerDistance) const;
    SpeedType RunUnlessAtLedge() const { return _aboutToWalkOffLedge ? SpeedType::Idle : SpeedType::Run; }
    // Starts `attackTemplate` on the runner straight away (neither queue nor gate); a missing runner or
    // template is reported once, in the name of `kind`, and the enemy waits without striking.
    void StartAttackWith(const engine::Prefab* attackTemplate, std::string_view kind);
    // The idle spell's spawn cry, once, when the normalised timer first passes a point drawn in
    // [0.15, 0.85]; drawn only when there is a cry to time, so a silent enemy leaves the shared random
    // sequence alone.
    struct Cry {
        float at = 2;      // of the normalised timer
        bool done = true;  // nothing (more) to play
    };
    Cry DrawSpawnCry() const;
    void StepSpawnCry(Cry& cry, float timer);
    // The waiting state's attack cry, once, when the elapsed time first exceeds the length less 0.5 s.
    void StepAttackCry(bool& warned, float timer, float lengthSeconds);
    // The alternating facing flag: drawn at random with a timer in [0.5, 1.5] s; each frame after the
    // base update the timer counts down, and on running out the flag flips and the timer is drawn again.
    void DrawRotatingTowardsTarget();
    void StepRotatingTowardsTarget();
    void SetRotatingTowardsTarget(bool rotating, float seconds);
    // The spells the kinds' states share, on a normalised timer of a length drawn as they start.
    // They leave through the callbacks they are given, which enter the next state through its
    // virtual operation. `inReach` is asked first on every step, given the timer, and ends the spell
    // when it returns true (it has changed the state); then `timedOut` runs once the length is up.
    using Leave = std::function<bool(float timer)>;
    using Next = std::function<void()>;
    // Walks toward the target at the run speed (away from it with `away`) with anti-clumping and
    // the wiggle, for a length drawn in [minSeconds, maxSeconds]; `onStart` runs first, then the speed
    // type is Run (Idle at a ledge).
    engine::Routine MovingSpell(float minSeconds, float maxSeconds, bool away, Leave inReach, Next timedOut,
                                Next onStart = {});
    // Stands, Idle, for a length drawn in [0.25, 0.75] with the spawn cry.
    engine::Routine IdleSpell(Leave inReach, Next timedOut);
    // The hover mover of the flying kinds, and its height above the ground; nothing without one.
    Actor_MovementHover* hoverMover() const;
    void SetHoverHeight(float height);
    bool Dead() const;  // the health says so
    Actor_Enemy* enemy() const;
    Actor_Movement* movement() const;
    Actor_HealthAndDeath* health() const;
    Actor_Attack* attackRunner() const;
    Actor_Enemy_VO* voice() const;  // may be none
    void MeasureTarget();           // the four measures of the frame
    void ZeroMovement();            // wanted velocity, request and smoothing velocity all zero
    void ZeroSmoothingVelocity() { _moveDirectionVelocity = {0, 0, 0}; }
    // A push written straight into the movement request as well as the wanted velocity, unsmoothed.
    void PushAtOnce(const engine::Vector3& velocity);
    const engine::AnimationCurve& getHitCurve() const { return _getHitCurve; }
    float KnockBackWeight();  // the authored weight, or 1 (reported once) when it is not positive
    void SettleDead();        // the dead state's entry: no push, no swing, Idle

private:
    void DieReceived(const DamageInfo& damageInfo);
    void TurnAndSmooth(bool stopped);

    // Authored.
    float _runSpeed = 5;                   // units per second; also the circling gain
    float _wiggleStrength = 75;            // degrees
    float _wiggleFrequency = 1;            // noise units per game second
    float _rotateTowardsPlayerSpeed = 12;  // degrees per second
    engine::AnimationCurve _getHitCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    float _weight = 1;

    std::string _stateName;
    engine::Ref<Actor_Enemy> _enemy;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_HealthAndDeath> _health;
    engine::Ref<Actor_Enemy_VO> _voice;
    std::unique_ptr<MovementSource> _movementSource;  // "AI Movement"
    std::unique_ptr<RotationSource> _rotationSource;  // "AI Movement"
    engine::RoutineHandle _currentStateRoutine;
    uint64_t _stateChanges = 0;  // counts ChangeState calls, to tell a nested one
    bool _enteringDead = false;  // ChangeState is being asked for the dead state
    bool _inDeadState = false;
    bool _inKnockBack = false;  // the knock-back checks death itself on its second step

    float _distanceToTarget = 0;
    float _angleToTarget = 0;  // degrees
    engine::Vector3 _directionToTarget{0, 0, 1};
    Corvo::Common::Utility::GradientNoise1D _perlin;
    float _perlinOffset = 0;                        // in [0, 1000)
    engine::Vector3 _targetMoveDirection{0, 0, 0};  // wanted velocity, units per second
    engine::Vector3 _moveDirectionVelocity{0, 0, 0};
    bool _aboutToWalkOffLedge = false;
    float _targetRotation = 0;     // degrees
    float _shockStunTimer = -1;    // game seconds
    float _grappleStunTimer = -1;  // game seconds
    engine::Ref<engine::ParticleSystem> _shockStunFX;
    engine::Ref<engine::LineRenderer> _shockPropagateFX;
    std::vector<engine::Collider*> _neighbours;  // reused by the anti-clumping query
    engine::LogOnce _badWeight;
    engine::LogOnce _noAttack;
    engine::Ref<GrapplingPoint> _grapplingPoint;
    bool _rotatingTowardsTarget = false;
    float _rotatingTowardsTargetTimer = 1;  // game seconds
};
