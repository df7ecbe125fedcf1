#pragma once

#include "combat/enemies/actor_enemy_ai_base.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Prefab;
}  // namespace engine

// The brain of the hovering enemy that teleports. On the hover mover it holds a band of distances
// around its target instead of walking up to it; once it has held it a while within attack reach it
// either strikes after a wait or, one time in three, warps: its body vanishes and shows again 1.5 s
// later at another point as far from the target, 35 to 149 degrees round it to either side, where a
// line from here and a body-sized capsule find no ground in the way. A grapple stuns it and pulls it
// down to its low hover after half a second; while it warps the grapple has no hold on it.
//
// A warp cut short by another state (a hit, a lost target) shows the body again and ends the warp,
// so the warper is never left invisible nor out of the grapple's reach.
class Actor_EnemyAI_Warper : public Actor_EnemyAI_Base {
public:
    static constexpr float kWarpDownSeconds = 1.5f;   // the body is away this long
    static constexpr float kAfterWarpSeconds = 0.5f;  // it shows this long before approaching again
    static constexpr float kAttackWaitSeconds = 1;    // game seconds before approaching again
    static constexpr int kWarpTries = 10;

    Actor_EnemyAI_Warper();

    // ---- Authoring --------------------------------------------------------------------------------
    // y: the outer distance (units, flat) within which it warps or strikes.
    void SetAttackDistanceRange(const engine::Vector2& range) { _attackDistanceRange = range; }
    // The band it keeps: x the nearest, y the farthest distance (units, flat).
    void SetApproachDistanceRange(const engine::Vector2& range) { _approachDistanceRange = range; }
    void SetAttackPrefab(const engine::Prefab* attackTemplate) { _attackPrefab = attackTemplate; }
    void SetWarpParticles(engine::ParticleSystem* particles);  // as it vanishes and as it shows
    void SetMesh(engine::GameObject* mesh);                    // its visible body (and what hides with it)
    // Hover heights above the ground (metres): normal, and while grapple-stunned.
    void SetHoverHeights(float high, float low);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // spawn sound, facing flag, the approach
    void UpdateBehaviour() override;                     // the base, then the facing flag

    // ---- Listeners --------------------------------------------------------------------------------
    void DamageReceived(const DamageInfo& damageInfo) override;  // every hit restarts the knock-back
    void GainAggroReceived(Actor* target) override;              // the approach
    void LoseAggroReceived(Actor* target) override;              // frozen in place
    void GrappleReceived() override;                             // refused while warping

    // ---- Queries ----------------------------------------------------------------------------------
    bool warping() const { return _warping; }  // from the start of a warp until the body shows again
    bool InAttackRange() const { return InRange(_attackDistanceRange.y); }
    const DamageInfo& mostRecentDamage() const { return _mostRecentDamage; }

    // ---- Steering ---------------------------------------------------------------------------------
    bool AboutToWalkOffLedge() override { return false; }  // a hovering enemy never stops at ledges
    void StopCurrentState() override;                      // also ends a warp cut short

protected:
    virtual engine::Routine State_Approaching();
    virtual engine::Routine State_Warping();
    virtual engine::Routine State_WaitingToAttack();
    virtual engine::Routine State_Attacking();
    engine::Routine State_Frozen() override;  // also shows a hidden body
    engine::Routine State_Dead() override;    // the die sound, then as the base's

    void EnterFirstState() override { EnterApproaching(); }
    void GrappleStunStepped(float secondsLeft) override;  // sinks to the low hover after 0.5 s
    void GrappleStunEnded() override;                     // back to the high hover

    void EnterApproaching() { ChangeState(State_Approaching(), "State_Approaching"); }
    void EnterWarping() { ChangeState(State_Warping(), "State_Warping"); }
    void EnterWaitingToAttack() { ChangeState(State_WaitingToAttack(), "State_WaitingToAttack"); }
    void EnterAttacking() { ChangeState(State_Attacking(), "State_Attacking"); }

private:
    engine::Vector3 WarpDestination();
    void ShowBody(bool show);  // with the particles

    engine::Vector2 _attackDistanceRange{0, 8};
    engine::Vector2 _approachDistanceRange{4, 6};
    const engine::Prefab* _attackPrefab = nullptr;
    engine::Ref<engine::ParticleSystem> _warpParticles;
    engine::Ref<engine::GameObject> _mesh;
    float _highHeight = 2;  // metres
    float _lowHeight = 1;   // metres
    DamageInfo _mostRecentDamage;
    bool _warping = false;
};
