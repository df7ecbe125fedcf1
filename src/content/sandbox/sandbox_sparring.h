#pragma once

#include "combat/attacks/attack_action.h"
#include "combat/damage/damage_info.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor_behaviour.h"

class Actor_Attack;
class Actor_HealthAndDeath;
class Attack;
class HitboxCollider;

namespace veyran::content {

// The one step of the sparring partner's jab: at its moment it hands the blow to the dummy's
// hitbox and tells the runner the hit landed.
class SandboxJabStep : public AttackAction {
public:
    void SampleTime(float time) override;
    void SetTarget(HitboxCollider* target, const DamageInfo& blow);

    static constexpr float kMoment = 0.2f;  // seconds into the jab

private:
    engine::Ref<HitboxCollider> _target;
    DamageInfo _blow;
};

// Drives a sandbox fighter: every kInterval seconds while the dummy stands it asks its attack runner
// for a jab, and says in the log what the jab did to the dummy.
class SandboxSparring : public ActorBehaviour {
public:
    static constexpr float kInterval = 1.0f;  // seconds between requests
    static constexpr float kBlow = 12;        // health points per jab

    void SetTarget(HitboxCollider* target, Actor_HealthAndDeath* targetHealth);
    void SetJab(const engine::Prefab* jab) { _jab = jab; }

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;

private:
    void AttackStarted(Attack* attack);
    void AttackLanded(const DamageInfo& hit);

    engine::Ref<Actor_Attack> _runner;
    engine::Ref<HitboxCollider> _target;
    engine::Ref<Actor_HealthAndDeath> _targetHealth;
    engine::Ref<const engine::Prefab> _jab;
    float _sinceRequest = 0;  // seconds
};

// A fighter standing at `position` who spars with the dummy of that hitbox and health.
void BuildSandboxSparring(const engine::Vector3& position, HitboxCollider* target,
                          Actor_HealthAndDeath* targetHealth);

}  // namespace veyran::content
