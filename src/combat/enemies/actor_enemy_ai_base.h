#pragma once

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
}  // namespace engine
class Actor_Attack;
class Actor_Enemy;
class Actor_Enemy_VO;
class Actor_HealthAndDeath;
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

    // ---- Queries ----------------------------------------------------------------------------------
    bool shockStunned() const { return engine::TimeExceeds(_shockStunTimer, 0); }
    float shockStunTimer() const { return _shockStunTimer; }  // game seconds; rests at -1
    float grappleStunTimer() const { return _grappleStunTimer; }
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
    // The kind's first state (the base has none of its own: it freezes) and the knock-back's exit.
    virtual void EnterFirstState();
    virtual void EnterGettingHitExit() { EnterFirstState(); }
    // The knock-back's hooks for a kind: after each of its steps (game seconds since the hit), and
    // once it has run out, asked every frame whether to stand on before the exit.
    virtual void KnockBackStepped(const DamageInfo& /*hit*/, float /*elapsedSeconds*/) {}
    virtual bool HoldAfterKnockBack() { return false; }
    void EnterFrozen();
    void EnterDead();
    void EnterGettingHit(const DamageInfo& hit);
    void EnterGrappled();

    // ---- For the kinds --------------------------------------------------------------------------------
    void SetSpeedType(SpeedType type);  // what the animation shows; nothing without a mover
    void SetShockStunTimer(float seconds) { _shockStunTimer = seconds; }
    bool Dead() const;  // the health says so
    Actor_Enemy* enemy() const;
    Actor_Movement* movement() const;
    Actor_HealthAndDeath* health() const;
    Actor_Attack* attackRunner() const;
    Actor_Enemy_VO* voice() const;  // may be none
    void MeasureTarget();           // the four measures of the frame
    void ZeroMovement();            // wanted velocity, request and smoothing velocity all zero
    void SettleDead();              // the dead state's entry: no push, no swing, Idle

private:
    void DieReceived(const DamageInfo& damageInfo);
    void TurnAndSmooth(bool stopped);
    float KnockBackWeight();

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
    // Waits for Actor_EnemyAI_Shield: the alternating facing flag _rotatingTowardsTarget and its
    // timer (a random flag and a timer in [0.5, 1.5] s at the start, flipped and drawn again each time
    // the timer runs out after the base update) come with the first kind that has them (the shield,
    // slicer and warper kinds); the simple kind has none.
};
