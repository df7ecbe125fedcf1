#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "presentation/animation/actor_animation.h"

class Actor_Attack;
class Actor_Dodge;
class Actor_LedgeGrab;
class Actor_Player;
class Actor_Teleport;
class Actor_Water;
class Attack;

// The driver of every form that fights, dodges and grabs ledges. Besides the base's work it plays
// the attacks through three alternating clip slots, keeps a combat stance while fighting or
// aggroed, weights the "Attack" layer, and moves the visible model on a holder of its own that
// trails the actor smoothly at each fixed step (so the body's physics steps never show as jitter).
//
// Animator names it adds: "CombatIdle", "Attack" (layer and trigger), "AttackIndex", "CancelAttack",
// "MoveSpeedMultiplier", "Dodge", "LedgeGrab", "HopUp" and the slots "Attack_Base0" to "Attack_Base2".
class Actor_Animation_Fighter : public Actor_Animation {
public:
    static constexpr float kTimerCap = 10;         // seconds: both "since" timers stop here
    static constexpr float kCancelAfter = 0.666f;  // seconds without an attack before cancelling
    static constexpr float kCombatIdleDelay = 3;   // seconds without attack and aggro before relaxing
    static constexpr int kHiddenInputFrames = 5;   // a hidden second player's input block, renewed

    // ---- Authoring --------------------------------------------------------------------------------
    // The object holding the visible model; it leaves the actor's hierarchy at initialisation.
    void SetMeshHolder(engine::GameObject* meshHolder) { _meshHolder = meshHolder; }

    // ---- Queries ----------------------------------------------------------------------------------
    engine::GameObject* meshHolder() const { return _meshHolder.Get(); }
    int attackIndex() const { return _attackIndex; }                  // last slot used, 0..2
    float timeSinceAttacking() const { return _timeSinceAttacking; }  // seconds, capped at kTimerCap
    float timeSinceAggro() const { return _timeSinceAggro; }          // seconds, capped at kTimerCap
    float attackBlendValue() const { return _attackBlendValue; }      // the "Attack" layer's weight
    float currentRoll() const { return _currentRoll; }                // degrees
    float currentPitch() const { return _currentPitch; }              // degrees

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // detaches the mesh holder
    void AssignActorReferences(Actor* newActor) override;  // attack, dodge, ledge, teleport, player, water
    void UpdateBehaviour() override;                       // stance, attack layer, water, second player
    void FixedUpdateBehaviour() override;                  // the mesh holder follows the actor
    void TerminateBehaviour() override;                    // the detached mesh holder goes with it

    // ---- Operations for other behaviours ----------------------------------------------------------
    // Puts the mesh holder exactly on the actor; traversal calls it when it places the actor.
    virtual void SnapMesh();
    // Moves the mesh holder by `amount` (world space); the smoothing pulls it back.
    virtual void ShiftMesh(const engine::Vector3& amount);
    // Extra roll and pitch of the model in degrees; without smoothing they apply at once.
    void SetRoll(float roll, bool useSmoothing);
    void SetPitch(float pitch, bool useSmoothing);
    // Doubles the mesh holder's smoothing velocity, so it catches up a jump's or landing's start.
    void SnapToActorPosition();

protected:
    void PlayJump() override;
    void PlayLand() override;
    // Further steps and handlers, in their slot order.
    virtual void MoveMesh();
    virtual void RotateMesh();
    virtual void PlayAttack(Attack* attack);
    virtual void CancelAttack();
    virtual void PlayDodge();
    virtual void PlayLedgeGrab();
    virtual void PlayHopUp();
    virtual void PlayLandAfterLedgeGrab();

private:
    void UpdateMeshDisplay();
    void TeleportReceived() { SnapMesh(); }

    engine::Ref<engine::GameObject> _meshHolder;  // authored; detached at initialisation
    engine::Ref<Actor_Attack> _attack;            // siblings; the attack runner is expected
    engine::Ref<Actor_Dodge> _dodge;
    engine::Ref<Actor_LedgeGrab> _ledgeGrab;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_Player> _player;  // none on actors that are not players
    engine::Ref<Actor_Water> _water;
    int _attackIndex = 0;                        // the first attack advances to slot 1
    float _timeSinceAttacking = 0;               // seconds
    float _timeSinceAggro = 0;                   // seconds
    engine::Vector3 _positionVelocity{0, 0, 0};  // m/s, the mesh holder's smoothing state
    float _targetRoll = 0, _currentRoll = 0;     // degrees about the holder's forward axis
    float _targetPitch = 0, _currentPitch = 0;   // degrees about the holder's right axis
    float _attackBlendValue = 0;                 // 0..1
    float _attackBlendVelocity = 0;              // per second
};
