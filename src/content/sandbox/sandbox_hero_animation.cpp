#include "content/sandbox/sandbox_hero_animation.h"

#include <string>

#include <fmt/format.h>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_player_attack_control.h"
#include "combat/attacks/actor_targeting.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/coroutine_runner.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "presentation/animation/actor_animation_fighter.h"

namespace veyran::content {
namespace {

constexpr float kStrayBlow = 5;  // health points

engine::Routine StrayBlow(engine::Ref<Actor_HealthAndDeath> health, float afterSeconds) {
    co_await engine::WaitRealSeconds{afterSeconds};
    Actor_HealthAndDeath* target = health.Get();
    if (!target) co_return;
    engine::Log::Message("A stray blow from the sparring partner hits {}", target->gameObject().name());
    DamageInfo blow;
    blow.amount = kStrayBlow;
    target->DamageReceived(blow);
}

// The model's controller: the layers and clip slots the fighter driver writes.
engine::AnimatorOverrideController* HeroControllerTemplate() {
    auto* controller = engine::Assets::Create<engine::AnimatorController>("Sandbox Hero");
    controller->AddLayer("Falling");
    controller->AddLayer("Attack");
    for (const char* slot : {"Attack_Base0", "Attack_Base1", "Attack_Base2", "Conversation_Base0",
                             "Conversation_Base1", "Conversation_Loop0", "Conversation_Loop1"})
        controller->SetClip(slot, nullptr);
    return engine::Assets::Create<engine::AnimatorOverrideController>("Sandbox Hero Overrides", controller);
}

constexpr float kDelayBetweenCombos = 0.6f;  // seconds the runner rests before a new combo
constexpr float kTargetRadius = 6;           // metres the lock-on searches

// A fixed-length swing playing its own clip; a follow-up may start after `comboStart` seconds.
const engine::Prefab* HeroSwing(const char* name, float length, float comboStart) {
    auto* clip = engine::Assets::Create<engine::AnimationClip>(name, length);
    return engine::Assets::Create<engine::Prefab>(name, [clip, length, comboStart](engine::GameObject& root) {
        Attack* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(length);
        attack->SetComboStartTime(comboStart);
        attack->SetCharacterAnimation(clip);
    });
}

}  // namespace

// ---- SandboxAnimationReport -------------------------------------------------------------------------

void SandboxAnimationReport::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _animation = GetBehaviour<Actor_Animation>();
    if (Actor_Movement* movement = GetBehaviour<Actor_Movement>())
        if (CustomCharacterController* controller = movement->customCharacterController()) {
            controller->jumpEvent().AddListener(this, &SandboxAnimationReport::Jumped);
            controller->bigLandEvent().AddListener(this, &SandboxAnimationReport::Landed);
        }
    if (Actor_Attack* attack = GetBehaviour<Actor_Attack>())
        attack->attackStartEvent().AddListener(this, &SandboxAnimationReport::Attacked);
    if (Actor_HealthAndDeath* health = GetBehaviour<Actor_HealthAndDeath>())
        health->damageEvent().AddListener(this, &SandboxAnimationReport::Hit);
}

void SandboxAnimationReport::UpdateBehaviour() {
    const Actor_Animation* animation = _animation.Get();
    const engine::Animator* animator = animation ? animation->animator() : nullptr;
    // Lines while he moves or holds his combat stance; a hero at rest has nothing new to show.
    if (!animator || (animator->GetFloat("MoveSpeed") < 0.01f && animator->GetFloat("CombatIdle") < 0.01f))
        return;
    _sinceLine += engine::Time::deltaTime();
    if (_sinceLine < kEverySeconds) return;
    _sinceLine = 0;
    Report(animator->GetFloat("MoveSpeed") < 0.01f ? "stands ready" : "moves");
}

void SandboxAnimationReport::Report(const char* moment) {
    const Actor_Animation* animation = _animation.Get();
    engine::Animator* animator = animation ? animation->animator() : nullptr;
    if (!animator) return;
    std::string triggers;
    for (const char* trigger : {"Jump", "Land", "Attack", "GetHit"})
        if (animator->GetTrigger(trigger)) {
            triggers += triggers.empty() ? " [" : ", ";
            triggers += trigger;
            animator->ResetTrigger(trigger);
        }
    if (!triggers.empty()) triggers += "]";
    const int falling = animator->GetLayerIndex("Falling");
    const int attack = animator->GetLayerIndex("Attack");
    engine::Log::Message(
        "{} {}: MoveSpeed {:.2f}, JumpBlend {:.2f}, JumpIndex {}, Falling {:.2f}, CombatIdle {:.2f}, "
        "AttackIndex {}, "
        "Attack layer {:.2f}, Dead {}{}",
        actor() ? actor()->gameObject().name() : gameObject().name(), moment, animator->GetFloat("MoveSpeed"),
        animator->GetFloat("JumpBlend"), animator->GetInteger("JumpIndex"),
        falling >= 0 ? animator->GetLayerWeight(falling) : 0.0f, animator->GetFloat("CombatIdle"),
        animator->GetInteger("AttackIndex"), attack >= 0 ? animator->GetLayerWeight(attack) : 0.0f,
        animator->GetBool("Dead"), triggers);
}

// ---- Building ---------------------------------------------------------------------------------------

void AddSandboxHeroAnimation(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours,
                             float blowAfter) {
    engine::GameObject* holder = engine::GameObject::Create(hero.name() + " Mesh");
    holder->transform().SetParent(&hero.transform(), false);
    engine::GameObject* model = engine::GameObject::Create(hero.name() + " Model");
    model->transform().SetParent(&holder->transform(), false);
    engine::GameObject* head = engine::GameObject::Create(hero.name() + " Head");
    head->transform().SetParent(&model->transform(), false);
    head->transform().SetLocalPosition({0, 1.6f, 0});
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetBonePose(head->transform(), engine::math::Identity());

    auto* driver = hero.AddComponent<Actor_Animation_Fighter>();
    driver->SetAnimator(animator);
    driver->SetOverrideController(HeroControllerTemplate());
    driver->SetHeadBone(head);
    driver->SetMeshHolder(holder);
    auto* health = hero.AddComponent<Actor_HealthAndDeath>();
    auto* runner = hero.AddComponent<Actor_Attack>();
    auto* buttons = hero.AddComponent<Actor_PlayerAttackControl>();
    buttons->SetLightAttacks(
        {HeroSwing("Sandbox Hero Jab", 0.4f, 0.3f), HeroSwing("Sandbox Hero Cross", 0.5f, 0.35f)});
    buttons->SetHeavyAttacks({HeroSwing("Sandbox Hero Haymaker", 0.7f, 0.5f)});
    buttons->SetDelayBetweenCombos(kDelayBetweenCombos);
    auto* lockOn = hero.AddComponent<Actor_Targeting>();
    engine::GameObject* lockOnDirection = engine::GameObject::Create(hero.name() + " Target Direction");
    lockOnDirection->transform().SetParent(&hero.transform(), false);
    lockOn->SetTargetDirectionObject(lockOnDirection);
    lockOn->SetTargetRadius(kTargetRadius);
    behaviours.insert(behaviours.end(),
                      {health, runner, buttons, lockOn, driver, hero.AddComponent<SandboxAnimationReport>()});
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(StrayBlow(health, blowAfter));
}

}  // namespace veyran::content
