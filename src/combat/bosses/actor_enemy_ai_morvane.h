#pragma once

#include <functional>
#include <string>
#include <vector>

#include "combat/enemies/actor_enemy_ai_base.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"

class Actor_Movement_Morvane;

// The final boss's brain. He does not choose the course of the fight: the fight's scene
// controllers set his stage, hand him the fight positions of the arena and send him to points.
// Within a fight stage he stands a second facing his target, then runs to a random fight position
// (two times in three) or plays a random attack of the stage; in the idle stages (travelling,
// shielded, on the stairs) he only stands and faces, and his health takes no damage.
//
// States: State_Chilling (1 s facing), State_MovingToPoint (travel at the move speed, snap onto the
// point, 0.5 s facing, the arrival action) and State_Attacking (one attack, until it ends).
// SetStage and MoveToPoint interrupt whatever runs; an attack already playing goes on by itself.
class Actor_EnemyAI_Morvane : public Actor_EnemyAI_Base {
public:
    enum class MorvaneStage {
        Stage0_Debug = 0,
        Stage1_Traversal = 1,  // idle
        Stage1_Fight = 2,
        Stage2_InShield = 3,  // idle
        Stage2_Fight = 4,
        Stage3_Stairs = 5,  // idle
        Stage3_Fight_A = 6,
        Stage3_Fight_B = 7,
        Stage3_Fight_C = 8,
    };
    static bool IsIdleStage(MorvaneStage stage);
    static const char* StageName(MorvaneStage stage);

    // What runs on arrival at a point; its name is the action's text in the move's log line.
    struct Action {
        std::string name;
        std::function<void()> run;
        explicit operator bool() const { return static_cast<bool>(run); }
    };
    using AttackList = std::vector<engine::Ref<const engine::Prefab>>;
    using PointList = std::vector<engine::Ref<engine::GameObject>>;

    static constexpr float kChillSeconds = 1;           // game seconds standing before deciding
    static constexpr float kArrivalFaceSeconds = 0.5f;  // game seconds facing after a move
    static constexpr float kMoveChance = 0.666f;        // of a fight stage's decisions, moves

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAttacks(MorvaneStage stage, AttackList attacks);  // the idle stages have none
    void SetCombatZonePoints(PointList points) { _points = std::move(points); }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // the base's, and the boss's own mover
    void InitializeBehaviour(Actor* newActor) override;    // Stage1_Traversal, standing

    // ---- Commands (the fight controllers) ---------------------------------------------------------
    void SetStage(MorvaneStage newStage);                                        // and a fresh idle second
    void MoveToPoint(const engine::Vector3& point, Action action);               // at the run speed
    void MoveToPoint(const engine::Vector3& point, Action action, float speed);  // units per second

    // ---- Queries ----------------------------------------------------------------------------------
    MorvaneStage stage() const { return _stage; }
    float moveSpeedOverride() const { return _moveSpeedOverride; }  // units per second
    const PointList& points() const { return _points; }
    // A template of the current stage's list, picked uniformly; none in an idle stage (and none,
    // reported once, when a fight stage was given no attacks).
    const engine::Prefab* ChooseAttack();
    // A fight position picked uniformly; his own position when there are none.
    engine::Vector3 ChooseTargetPoint();

protected:
    virtual engine::Routine State_Chilling();
    virtual engine::Routine State_MovingToPoint(engine::Vector3 point, Action action);
    virtual engine::Routine State_Attacking();
    void EnterFirstState() override { EnterChilling(); }

    void EnterChilling() { ChangeState(State_Chilling(), "State_Chilling"); }
    void EnterMovingToPoint(const engine::Vector3& point, Action action) {
        ChangeState(State_MovingToPoint(point, std::move(action)), "State_MovingToPoint");
    }
    void EnterAttacking() { ChangeState(State_Attacking(), "State_Attacking"); }

private:
    const AttackList* AttacksOf(MorvaneStage stage) const;

    AttackList _debugAttacks;   // Stage0_Debug
    AttackList _stage1Attacks;  // Stage1_Fight
    AttackList _stage2Attacks;  // Stage2_Fight
    AttackList _stage3aAttacks;
    AttackList _stage3bAttacks;
    AttackList _stage3cAttacks;
    PointList _points;             // the fight positions of the current arena
    float _moveSpeedOverride = 5;  // units per second; back to the run speed after every move
    engine::Ref<Actor_Movement_Morvane> _movementMorvane;
    MorvaneStage _stage = MorvaneStage::Stage1_Traversal;
    engine::LogOnce _noAttacks;
    engine::LogOnce _badSpeed;
};
