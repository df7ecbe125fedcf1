/*
 * Runs a fighter that jabs at one hitbox on a timer. BuildSandboxSparring assembles the jab prefab
 * and the fighter. UpdateBehaviour then asks the runner for the jab, the runner's start event
 * hands target and blow to the attack's step, and the step delivers the hit once sampling passes
 * kMoment. The step also raises the runner's landed event, which leads back to AttackLanded.
 */
#include "content/sandbox/sandbox_sparring.h"

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"

namespace veyran::content {

void SandboxJabStep::SampleTime(float time) {
    // The window is open below and closed above, so steadily advancing samples cross it once: 0.19
    // to 0.21 passes, and 0.21 to 0.23 does not. It is worked out before the base call, from the
    // previous time as it stood on entry.
    const bool passes = previousTime() < kMoment && kMoment <= time;
    AttackAction::SampleTime(time);
    Attack* attack = parentAttack();
    if (!passes || !attack || attack->attackFinished()) return;
    HitboxCollider* target = _target.Get();
    if (!target) return;
    target->Hit(_blow);
    if (Actor_Attack* runner = attack->actorAttack()) runner->attackLandedEvent().Invoke(_blow);
}

void SandboxJabStep::SetTarget(HitboxCollider* target, const DamageInfo& blow) {
    _target = target;
    _blow = blow;
}

void SandboxSparring::SetTarget(HitboxCollider* target, Actor_HealthAndDeath* targetHealth) {
    _target = target;
    _targetHealth = targetHealth;
}

void SandboxSparring::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _runner = GetBehaviour<Actor_Attack>();
    if (Actor_Attack* runner = _runner.Get()) {
        runner->attackStartEvent().AddListener(this, &SandboxSparring::AttackStarted);
        runner->attackLandedEvent().AddListener(this, &SandboxSparring::AttackLanded);
    }
}

void SandboxSparring::UpdateBehaviour() {
    Actor_Attack* runner = _runner.Get();
    const Actor_HealthAndDeath* target = _targetHealth.Get();
    // The timer stands still while the runner or target is missing or the target is dead.
    if (!runner || !target || target->dead()) return;
    _sinceRequest += engine::Time::deltaTime();
    if (_sinceRequest < kInterval) return;
    // The count restarts from zero and drops any overshoot: a request at 1.02 s does not carry
    // 0.02 s over. TryAttack's outcome is not looked at, so a refused request also waits a full
    // interval.
    _sinceRequest = 0;
    runner->TryAttack(_jab.Get());
}

void SandboxSparring::AttackStarted(Attack* attack) {
    DamageInfo blow;
    blow.source = actor();
    blow.amount = kBlow;
    blow.damageTeam = DamageTeam::Player1;
    // The prefab's step has no target of its own; until this loop sets one, SampleTime stops at
    // its null check.
    for (const engine::Ref<AttackAction>& step : attack->attackActions())
        if (auto* jab = dynamic_cast<SandboxJabStep*>(step.Get())) jab->SetTarget(_target.Get(), blow);
    engine::Log::Message("{} jabs at the Target Dummy", gameObject().name());
}

void SandboxSparring::AttackLanded(const DamageInfo&) {
    if (const Actor_HealthAndDeath* target = _targetHealth.Get();
        target && !target->dead() && target->staggering())
        engine::Log::Message("Target Dummy staggers");
}

void BuildSandboxSparring(const engine::Vector3& position, HitboxCollider* target,
                          Actor_HealthAndDeath* targetHealth) {
    const engine::Prefab* jab =
        engine::Assets::Create<engine::Prefab>("Sandbox Jab", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            // The step's kMoment of 0.2 has to stay below this length for the blow to fall within
            // the jab.
            attack->SetLength(0.5f);
            attack->SetComboStartTime(0.3f);
            engine::GameObject* step = engine::GameObject::Create("Jab");
            step->transform().SetParent(&root.transform(), false);
            step->AddComponent<SandboxJabStep>();
        });
    engine::CreationBatch batch;
    engine::GameObject* object = engine::GameObject::Create("Sparring Partner");
    object->transform().SetPosition(position);
    Actor* actor = object->AddComponent<Actor>();
    auto* runner = object->AddComponent<Actor_Attack>();
    auto* sparring = object->AddComponent<SandboxSparring>();
    sparring->SetTarget(target, targetHealth);
    sparring->SetJab(jab);
    actor->SetActorBehaviours({runner, sparring});
}

}  // namespace veyran::content
