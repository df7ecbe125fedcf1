/*
 * Builds the sandbox hero's combat kit and logs what his animator is told to show.
 * AddSandboxHeroAnimation puts the health, hitbox, attack runner, buttons, lock-on and report on
 * the hero and appends the behaviours to the caller's list; the swings it hands to the buttons are
 * prefabs whose set-up lambdas lay out timing, lock-on and hurtbox. From then on
 * SandboxAnimationReport works per frame: a change of siblings raises a flag, the next update
 * subscribes to their events, and both events and the timer end in Report. Report reads the
 * animator and also clears the triggers it prints, so it is not a passive observer.
 */
#include "content/sandbox/sandbox_hero_animation.h"

#include <string>

#include <fmt/format.h>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_player_attack_control.h"
#include "combat/attacks/actor_targeting.h"
#include "combat/attacks/attack_action_hurtbox.h"
#include "combat/attacks/attack_action_target.h"
#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "content/heroes/hero_model.h"
#include "content/sandbox/sandbox_grunts.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "presentation/animation/actor_animation_fighter.h"

namespace veyran::content {
namespace {

constexpr float kStrayBlow = 5;  // health points

// The reference is taken by value and resolved only after the wait, because the hero may be
// destroyed in the meantime; the routine then ends without a line or a blow. Only the amount is
// filled in, so the rest of the DamageInfo keeps its defaults.
engine::Routine StrayBlow(engine::Ref<Actor_HealthAndDeath> health, float afterSeconds) {
    co_await engine::WaitRealSeconds{afterSeconds};
    Actor_HealthAndDeath* target = health.Get();
    if (!target) co_return;
    engine::Log::Message("A stray blow from the sparring partner hits {}", target->gameObject().name());
    DamageInfo blow;
    blow.amount = kStrayBlow;
    target->DamageReceived(blow);
}

constexpr float kDelayBetweenCombos = 0.6f;  // seconds the runner rests before a new combo
constexpr float kTargetRadius = 6;           // metres the lock-on searches

// A fixed-length swing playing its own clip; a follow-up may start after `comboStart` seconds. It
// locks on to an enemy near him for its first half, so he turns to face it, and strikes a box a
// metre ahead of him just before the follow-up may start.
const engine::Prefab* HeroSwing(const char* name, float length, float comboStart) {
    // The clip is made once, outside the lambda, so whatever the prefab sets up shares it. The
    // lambda captures by value because it can run after this function has returned.
    auto* clip = engine::Assets::Create<engine::AnimationClip>(name, length);
    return engine::Assets::Create<engine::Prefab>(name, [clip, length, comboStart](engine::GameObject& root) {
        Attack* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(length);
        attack->SetComboStartTime(comboStart);
        attack->SetCharacterAnimation(clip);
        engine::GameObject* lockOn = engine::GameObject::Create("Lock-on");
        lockOn->transform().SetParent(&root.transform(), false);
        // The range is in seconds of the swing: for the 0.4 s jab, 0 to 0.2 s.
        lockOn->AddComponent<AttackAction_Target>()->SetRange({0, length / 2});
        engine::GameObject* box = engine::GameObject::Create("Hurtbox");
        box->transform().SetParent(&root.transform(), false);
        box->transform().SetLocalPosition({0, 1, 1});
        box->transform().SetLocalScale({1.4f, 2, 1.4f});
        auto* hurtbox = box->AddComponent<AttackAction_Hurtbox>();
        // The strike window is the last 40% of the time before a follow-up may start. The jab,
        // with comboStart 0.3, strikes from 0.18 to 0.3 s; the haymaker, with 0.5, from 0.3 to 0.5
        // s.
        hurtbox->SetRange({comboStart * 0.6f, comboStart});
        hurtbox->SetDamageAmount(kSandboxHeroBlow);
        hurtbox->SetForce(3);
        // The same team that AddHeroHitbox gives his own hitbox root; keep the two in step.
        hurtbox->SetDamageTeam(DamageTeam::Player1);
    });
}

// His body on the layer "Hitbox", so that enemies' blows find him.
HitboxRoot* AddHeroHitbox(engine::GameObject& hero) {
    // The root sits on the hero himself and the collider on a child, which can then have a layer
    // of its own. The returned root still lacks its parent actor and its health; the caller must
    // supply both.
    auto* root = hero.AddComponent<HitboxRoot>();
    root->AssignDamageTeam(DamageTeam::Player1);
    engine::GameObject* body = engine::GameObject::Create(hero.name() + " Hitbox");
    body->transform().SetParent(&hero.transform(), false);
    // Half of the box's 1.8 m height, so the box reaches from the hero's origin, at his feet, up
    // to 1.8 m.
    body->transform().SetLocalPosition({0, 0.9f, 0});
    body->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->SetSize({0.6f, 1.8f, 0.6f});
    // A trigger is found by overlap tests but does not push against other bodies.
    box->SetIsTrigger(true);
    body->AddComponent<HitboxCollider>()->SetRoot(root);
    return root;
}

}  // namespace

// ---- SandboxAnimationReport -------------------------------------------------------------------------

void SandboxAnimationReport::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _animation = GetBehaviour<Actor_Animation>();
    _lockOn = GetBehaviour<Actor_Targeting>();
    // Only a flag is raised here; subscribing waits for the next UpdateBehaviour.
    _listenAgain = true;
}

// A form's driver arrives behind this report and hears the moments after it; heard again from here,
// each line shows what the driver made of its moment.
void SandboxAnimationReport::Listen() {
    // Each listener is removed before it is added, which moves it behind the others and keeps a
    // repeated call from subscribing twice and printing every moment twice. A sibling that is
    // absent now is skipped and not looked for again until the actor references are next assigned.
    if (Actor_Movement* movement = GetBehaviour<Actor_Movement>())
        if (CustomCharacterController* controller = movement->customCharacterController()) {
            controller->jumpEvent().RemoveListener(this, &SandboxAnimationReport::Jumped);
            controller->jumpEvent().AddListener(this, &SandboxAnimationReport::Jumped);
            controller->bigLandEvent().RemoveListener(this, &SandboxAnimationReport::Landed);
            controller->bigLandEvent().AddListener(this, &SandboxAnimationReport::Landed);
        }
    if (Actor_Attack* attack = GetBehaviour<Actor_Attack>()) {
        attack->attackStartEvent().RemoveListener(this, &SandboxAnimationReport::Attacked);
        attack->attackStartEvent().AddListener(this, &SandboxAnimationReport::Attacked);
    }
    if (Actor_HealthAndDeath* health = GetBehaviour<Actor_HealthAndDeath>()) {
        health->damageEvent().RemoveListener(this, &SandboxAnimationReport::Hit);
        health->damageEvent().AddListener(this, &SandboxAnimationReport::Hit);
    }
}

void SandboxAnimationReport::UpdateBehaviour() {
    if (_listenAgain) Listen();
    _listenAgain = false;
    // Runs ahead of the early return below, so new targets are logged even with the periodic lines
    // off or the hero at rest.
    ReportLockOn();
    const Actor_Animation* animation = _animation.Get();
    const engine::Animator* animator = animation ? animation->animator() : nullptr;
    // Lines while he moves or holds his combat stance; a hero at rest has nothing new to show.
    if (!_periodic || !animator ||
        (animator->GetFloat("MoveSpeed") < 0.01f && animator->GetFloat("CombatIdle") < 0.01f))
        return;
    // Time counts only while he moves or holds his stance, and a rest does not clear it: 0.3 s of
    // running, a pause and 0.2 s more make a line.
    _sinceLine += engine::Time::deltaTime();
    if (_sinceLine < kEverySeconds) return;
    // The overshoot is dropped, not carried over. With frames of 0.2 s a line comes every 0.6 s.
    _sinceLine = 0;
    Report(animator->GetFloat("MoveSpeed") < 0.01f ? "stands ready" : "moves");
}

void SandboxAnimationReport::ReportLockOn() {
    const Actor_Targeting* lockOn = _lockOn.Get();
    // The lock-on lets go between swings; only a change of target is news.
    AttackTarget* target = lockOn ? lockOn->currentTarget() : nullptr;
    // The last target is remembered while there is none, so the sequence A, none, A gives one
    // line, but A, B, A gives three.
    if (!target || target == _lockedOn.Get()) return;
    _lockedOn = target;
    engine::Log::Message("{} locks on to {}", actor() ? actor()->gameObject().name() : gameObject().name(),
                         target->gameObject().name());
}

// Shared by the periodic line and the event handlers. Without an animator it returns before
// touching anything, so no line is written.
void SandboxAnimationReport::Report(const char* moment) {
    const Actor_Animation* animation = _animation.Get();
    engine::Animator* animator = animation ? animation->animator() : nullptr;
    if (!animator) return;
    std::string triggers;
    for (const char* trigger : {"Jump", "Land", "Attack", "GetHit"})
        if (animator->GetTrigger(trigger)) {
            // The first trigger found opens the bracket and later ones follow a comma: Jump and
            // Attack together give " [Jump, Attack]", and none leaves the text empty.
            triggers += triggers.empty() ? " [" : ", ";
            triggers += trigger;
            // Left set, a trigger would show up again on every later line, as if the moment had
            // recurred.
            animator->ResetTrigger(trigger);
        }
    if (!triggers.empty()) triggers += "]";
    // A layer the animator does not have gives a negative index and is printed as weight 0, so a
    // 0.00 in the line can also mean that the layer is missing.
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
                             const SandboxHeroAnimationOptions& options) {
    // With the shipped forms loaded, the hero is a player whose form brings his model and its driver.
    Actor_Animation_Fighter* driver = nullptr;
    const GlobalReferences* references = GlobalReferences::instance();
    // The driver is also built here when there is no GlobalReferences instance at all. Otherwise
    // `driver` stays null, which the end of this function relies on.
    if (!references || !references->joryAlien) {
        driver = hero.AddComponent<Actor_Animation_Fighter>();
        DriveModel(*driver, AddHeroModel(hero, hero.name()), CreateFighterSlots("Sandbox Hero"));
    }
    auto* health = hero.AddComponent<Actor_HealthAndDeath>();
    HitboxRoot* hitboxRoot = AddHeroHitbox(hero);
    // The actor is looked up once, now, so the hero must already carry his Actor component when
    // this function is called.
    hitboxRoot->SetParentActor(hero.GetComponent<Actor>());
    health->SetHitboxRoots(hitboxRoot);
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
    auto* report = hero.AddComponent<SandboxAnimationReport>();
    report->SetPeriodic(options.periodicTrace);
    behaviours.insert(behaviours.end(), {health, runner, buttons, lockOn});
    // Skipped when the form brings the driver, so that no null pointer enters the list.
    if (driver) behaviours.push_back(driver);
    behaviours.push_back(report);
    if (options.blowAfter > 0)
        Corvo::Common::Utility::CoroutineRunner::RunCoroutine(StrayBlow(health, options.blowAfter));
}

}  // namespace veyran::content
