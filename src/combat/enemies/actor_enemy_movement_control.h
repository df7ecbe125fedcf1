#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

class Actor_Attack;
class Actor_Enemy;
class Actor_MovementOld;
class Attack;
class MovementSource;
class RotationSource;

// An older enemy mover: it chases its target in timed bursts on the older mover, keeps within a
// band of distances (backing off when too close), and waits after each of its attacks starts.
class Actor_EnemyMovementControl : public ActorBehaviour {
public:
    static constexpr float kTargetingSmoothing = 12;

    void AssignActorReferences(Actor* newActor) override;  // listens for the runner's attack starts
    void InitializeBehaviour(Actor* newActor) override;    // the movement request, in the lateral group
    void UpdateBehaviour() override;                       // LateralMovement, then YawRotation
    void TerminateBehaviour() override;                    // both requests end

    void LateralMovement();
    void YawRotation();
    void FacePlayer();                    // the yaw request turns to the target (or the forward) now
    void AttackReceived(Attack* attack);  // faces the target and waits before chasing again

    // ---- Authoring --------------------------------------------------------------------------------
    float _walkSpeed = 1;                     // m/s: from here the speed class is Walk
    float _runSpeed = 4;                      // m/s: the chase speed, and where Run begins
    engine::Vector2 _targetRange{2, 4};       // metres: x nearest, y farthest
    engine::Vector2 _chaseRange{2, 4};        // seconds of a chase
    engine::Vector2 _waitToChaseRange{1, 2};  // seconds of a wait

    // ---- State ------------------------------------------------------------------------------------
    bool inRange = false;  // the target is nearer than the band's far edge this frame
    bool chasing() const { return _chasing; }
    bool targeting() const { return _targeting; }
    bool runningAway() const { return _runningAway; }
    float chaseTimer() const { return _chaseTimer; }
    const MovementSource* inputMovement() const { return _inputMovement.get(); }
    const RotationSource* targetingRotSource() const { return _targetingRotSource.get(); }

private:
    float YawToTarget() const;           // degrees; the actor's forward when not aggroed
    bool MakeRotationSource(float yaw);  // true when it had to be made now

    std::unique_ptr<MovementSource> _inputMovement;
    std::unique_ptr<RotationSource> _targetingRotSource;
    bool _targeting = false;
    bool _chasing = false;
    bool _runningAway = false;
    float _chaseTimer = 0;  // game seconds
    engine::Ref<Actor_MovementOld> _movement;
    engine::Ref<Actor_Enemy> _enemy;
    engine::Ref<Actor_Attack> _attack;
};
