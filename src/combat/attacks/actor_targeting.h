#pragma once

#include <memory>
#include <vector>

#include "combat/attacks/attack_target.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_behaviour.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class Actor_Attack;
class Actor_Camera2;
class Actor_Input;
class Actor_Movement;
class RotationSource;

// A player's soft lock-on. An attack asks it for a target as its swing begins (FindAttackTarget);
// while a target is held the player turns toward it, and lunges stop at the near edge of its body
// (GetTargetPosition). The last chosen target is remembered, so the swings of one combo keep it; a
// new search runs only when nothing usable is remembered or the stick swings far enough away, and
// only while no attack was running at the start of the frame.
class Actor_Targeting : public ActorBehaviour {
public:
    static constexpr float kTimeSinceTargetedCap = 10;  // seconds
    static constexpr float kForgetAfter = 1.25f;        // seconds not targeting before the memory goes
    static constexpr float kStickDeadZone = 0.1f;       // stick length below which it points nowhere
    static constexpr float kNewDirectionAngle = 35;     // degrees of stick swing that ask for a search
    static constexpr float kMaxHeightDifference = 3;    // metres between the actor and a candidate
    static constexpr float kTurnSmoothing = 18;         // hundredths of a second

    Actor_Targeting();
    ~Actor_Targeting() override;

    // ---- Authoring --------------------------------------------------------------------------------
    // The child whose yaw points at the held target; without one the actor turns all the same.
    void SetTargetDirectionObject(engine::GameObject* object) { _targetDirectionObject = object; }
    void SetTargetRadius(float radius) { _targetRadius = radius; }  // metres searched around the actor

    // ---- Queries ----------------------------------------------------------------------------------
    bool targeting() const { return currentTarget() != nullptr; }
    bool recentlyTargeting() const { return _mostRecentTarget.Get() != nullptr; }
    AttackTarget* currentTarget() const { return _currentTarget.Get(); }
    AttackTarget* mostRecentTarget() const { return _mostRecentTarget.Get(); }
    engine::Transform* targetDirectionObject() const;
    float timeSinceTargeted() const { return _timeSinceTargeted; }
    // Zero when not targeting; else the held target's position moved toward this actor by the
    // target's radius on the ground plane.
    engine::Vector3 GetTargetPosition() const;

    // ---- Commands ---------------------------------------------------------------------------------
    // The newly chosen target, or none when the remembered one (possibly none) is held again.
    AttackTarget* FindAttackTarget();
    void StopTargeting();  // lets go of the current target; the remembered one stays

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;     // readiness, turning toward the target, forgetting
    void TerminateBehaviour() override;  // gives up the turn request

private:
    engine::Transform& ActorTransform() const;
    float ActorYaw() const;  // degrees
    bool Dead(const AttackTarget& target) const;
    AttackTarget* Search(float referenceYaw);
    void Turn(AttackTarget& target);
    void StopTurning();

    engine::Ref<engine::GameObject> _targetDirectionObject;  // authored, may be none
    float _targetRadius = 10;                                // metres, authored

    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_Attack> _attack;

    std::unique_ptr<RotationSource> _rotationSource;   // held while turning toward a target
    float _timeSinceTargeted = kTimeSinceTargetedCap;  // seconds
    engine::Ref<AttackTarget> _mostRecentTarget;
    float _lastInputAngle = 0;  // degrees: the stick heading of the last new search
    bool _readyForNewTarget = true;
    engine::Ref<AttackTarget> _currentTarget;
    std::vector<engine::Collider*> _overlaps;  // reused by every search
};
