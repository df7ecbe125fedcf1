// A frame of fighting actors, against the bare calls its hits boil down to.
//
//   BM_AttackFrame:     engine::Runtime::Step of 60 actors, each running a long attack whose one step
//                       strikes the next actor's hitbox collider every frame (the root passes the team
//                       rule and hands the hit to that actor's health, whose damage the runner hears)
//                       and reports the landed hit to its runner; each runner also holds a queued
//                       follow-up waiting behind its combo start time.
//   BM_AttackBareCalls: the same 60 strikes per frame as direct HitboxCollider::Hit calls (root and
//                       health included) beside a float clock per actor: no routines, actor passes,
//                       queue, gate, landed events or health frame updates.
// The ratio of the two is what the runner, the timeline and the frame around them cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"

namespace {

constexpr int kActors = 60;
constexpr float kFrame = 0.02f;        // equal to the fixed step: one fixed step per frame
constexpr float kLongAttack = 1.0e6f;  // seconds: never ends within a run
constexpr float kDamage = 0.001f;      // per strike
constexpr float kHealth = 1.0e9f;      // nobody dies within a run

// The attack's one step: strikes its target each time it is sampled, as a hurtbox whose window
// stays open would, and reports the landed hit to the attacker's runner.
class Strike : public AttackAction {
public:
    void SampleTime(float time) override {
        AttackAction::SampleTime(time);
        HitboxCollider* collider = target.Get();
        if (!collider) return;
        collider->Hit(hit);
        if (Attack* attack = parentAttack())
            if (Actor_Attack* runner = attack->actorAttack()) runner->attackLandedEvent().Invoke(hit);
    }
    engine::Ref<HitboxCollider> target;
    DamageInfo hit;
};

struct Fighter {
    Actor* actor = nullptr;
    Actor_Attack* runner = nullptr;
    HitboxCollider* collider = nullptr;
};

struct Arena {
    Arena() : runtime(std::make_unique<engine::Runtime>()) {
        const engine::Prefab* swing =
            engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(kLongAttack);
                attack->SetComboStartTime(kLongAttack);
                engine::GameObject* step = engine::GameObject::Create("Strike");
                step->transform().SetParent(&root.transform());
                step->AddComponent<Strike>();
            });
        for (int i = 0; i < kActors; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Fighter " + std::to_string(i));
            Fighter f;
            {
                engine::CreationBatch batch(runtime->world());
                f.actor = object->AddComponent<Actor>();
                f.runner = object->AddComponent<Actor_Attack>();
                f.runner->SetCanBeInterrupted(false);  // every hit would end the attack otherwise
                HitboxRoot* root = object->AddComponent<HitboxRoot>();
                root->SetParentActor(f.actor);
                root->AssignDamageTeam(DamageTeam::Enemy);
                f.collider = object->AddComponent<HitboxCollider>();
                f.collider->SetRoot(root);
                Actor_HealthAndDeath* health = object->AddComponent<Actor_HealthAndDeath>();
                health->SetMaxHealth(kHealth);
                health->SetHitboxRoots(root);
                f.actor->SetActorBehaviours({f.runner, health});
            }
            fighters.push_back(f);
        }
        runtime->StepFrames(1, kFrame);
        for (int i = 0; i < kActors; ++i) {
            Fighter& f = fighters[i];
            f.runner->StartAttack(swing);  // a fresh health staggers for a moment, so past the gate
            Strike* strike = static_cast<Strike*>(f.runner->currentAttack()->attackActions().front().Get());
            strike->target = fighters[(i + 1) % kActors].collider;
            strike->hit.amount = kDamage;
            strike->hit.source = f.actor;
            strike->hit.damageTeam = DamageTeam::Player1;
            f.runner->AddAttackToQueue(swing);  // the follow-up waits behind the combo start time
        }
        runtime->StepFrames(3, kFrame);  // starts done, unused engine calls dropped from the lists
    }
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<Fighter> fighters;
};

Arena& Shared() {
    static Arena arena;
    return arena;
}

void BM_AttackFrame(benchmark::State& state) {
    Arena& arena = Shared();
    for (auto _ : state) arena.runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(BM_AttackFrame);

void BM_AttackBareCalls(benchmark::State& state) {
    Arena& arena = Shared();
    std::vector<float> clocks(kActors, 0);
    DamageInfo hit;
    hit.amount = kDamage;
    hit.damageTeam = DamageTeam::Player1;
    for (auto _ : state) {
        for (int i = 0; i < kActors; ++i) {
            clocks[i] += kFrame;
            benchmark::DoNotOptimize(clocks[i]);
            hit.source = arena.fighters[i].actor;
            arena.fighters[(i + 1) % kActors].collider->Hit(hit);
        }
    }
    state.SetItemsProcessed(state.iterations() * kActors);
}
BENCHMARK(BM_AttackBareCalls);

}  // namespace

BENCHMARK_MAIN();
