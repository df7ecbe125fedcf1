#pragma once

#include <vector>

#include "combat/enemies/actor_enemy_ai_base.h"

namespace engine {
class Collider;
class Prefab;
}  // namespace engine

// The brain of the large enemy the players climb. The players pass through its body capsule and the
// colliders listed on it never block their cameras. Hits never interrupt it: it only voices them, a
// frame later. It walks up to its target, strikes the moment it is in reach with one of its two
// attacks at random, and rests 7.5 s after each. Its ledge test looks for ground within 2 units below
// the point 3 units ahead.
//
// A killing hit ends its fight like any enemy's: it enters its dead state and strikes no more.
class Actor_EnemyAI_Climbable : public Actor_EnemyAI_Base {
public:
    static constexpr float kRestSeconds = 7.5f;  // game seconds after each attack

    Actor_EnemyAI_Climbable();

    // ---- Authoring --------------------------------------------------------------------------------
    // y: the outer attack distance (units, flat).
    void SetAttackDistanceRange(const engine::Vector2& range) { _attackDistanceRange = range; }
    void SetAttackPrefabs(const engine::Prefab* first, const engine::Prefab* second);
    void SetCharacterController(engine::Collider* body);  // the capsule every player passes through
    void AddCameraIgnore(engine::Collider* collider);     // never blocks the players' cameras

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // the spawn sound, then the idle state
    void UpdateBehaviour() override;     // the base; the players through its body, the camera ignores
    void TerminateBehaviour() override;  // the camera ignores leave the cameras' set

    // ---- Listeners --------------------------------------------------------------------------------
    void DamageReceived(const DamageInfo& damageInfo) override;  // voiced a frame later; no state change
    void GainAggroReceived(Actor* target) override;              // the idle state
    void LoseAggroReceived(Actor* target) override;              // frozen in place

    // ---- Queries ----------------------------------------------------------------------------------
    bool InAttackRange() const { return InRange(_attackDistanceRange.y); }
    bool AboutToWalkOffLedge() override;  // no ground within 2 units below the point 3 units ahead

protected:
    virtual engine::Routine DamageReceivedRoutine(DamageInfo hit);
    virtual engine::Routine State_Chilling();
    virtual engine::Routine State_Approaching();
    virtual engine::Routine State_Attacking();

    void EnterFirstState() override { EnterChilling(); }

    void EnterChilling() { ChangeState(State_Chilling(), "State_Chilling"); }
    void EnterApproaching() { ChangeState(State_Approaching(), "State_Approaching"); }
    void EnterAttacking() { ChangeState(State_Attacking(), "State_Attacking"); }

private:
    engine::Vector2 _attackDistanceRange{0, 4};
    const engine::Prefab* _attack1Prefab = nullptr;
    const engine::Prefab* _attack2Prefab = nullptr;
    engine::Ref<engine::Collider> _characterController;
    std::vector<engine::Ref<engine::Collider>> _cameraIgnores;
};
