// A frame of fighter animation drivers, against the bare animator writes they boil down to.
//
//   BM_AnimationDriverFrame: the per-frame, fixed-step and late calls of 60 fighter drivers on walking
//                            heroes in a conversation (move speed, falling layer, jump blend, squash
//                            and stretch, lip flap, combat stance, attack layer, water multiplier, mesh
//                            holder smoothing and roll, head look-at). It also reports the heap
//                            allocations per frame once warmed up: the steady frame makes none.
//   BM_AnimationBareWrites:  the same parameter, layer and transform writes on the same 60 animators,
//                            straight from a bare loop with the values already known.
// The ratio of the two is what reading the siblings and easing the values costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "common/allocations_per_frame.h"
#include "content/heroes/hero_builder.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_action.h"

namespace {

constexpr int kDrivers = 60;
constexpr float kFrame = 0.02f;  // equal to the fixed step

// A node that brings one given actor into its conversation as the run starts, as speaking nodes
// bring in theirs; the fighters share character assets, which the speaking nodes look actors up by.
class Member : public ConversationAction {
public:
    engine::Ref<Actor_Conversation> who;
    void Initialize() override {
        if (Conversation* conversation = parentConversation()) conversation->AddActor(who.Get());
    }
};

struct Fighter {
    Actor_Animation_Fighter* driver = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* head = nullptr;
};

struct Scene {
    Scene() : runtime(std::make_unique<engine::Runtime>()) {
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});

        auto* controller = engine::Assets::Create<engine::AnimatorController>("Fighter");
        controller->AddLayer("Falling");
        controller->AddLayer("Attack");
        for (const char* slot : {"Attack_Base0", "Attack_Base1", "Attack_Base2", "Conversation_Base0",
                                 "Conversation_Base1", "Conversation_Loop0", "Conversation_Loop1"})
            controller->SetClip(slot, nullptr);
        auto* overrides =
            engine::Assets::Create<engine::AnimatorOverrideController>("Fighter Overrides", controller);

        std::vector<Actor_Conversation*> members;
        for (int i = 0; i < kDrivers; ++i) {
            Fighter fighter;
            veyran::content::HeroOptions options;
            options.name = "Fighter " + std::to_string(i);
            options.position = {static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3};
            options.player = false;
            options.camera = false;
            options.forms = false;
            options.extra = [&](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
                engine::GameObject* holder = engine::GameObject::Create(hero.name() + " Mesh");
                holder->transform().SetParent(&hero.transform(), false);
                engine::GameObject* model = engine::GameObject::Create(hero.name() + " Model");
                model->transform().SetParent(&holder->transform(), false);
                fighter.head = engine::GameObject::Create("Head");
                fighter.head->transform().SetParent(&model->transform(), false);
                fighter.head->transform().SetLocalPosition({0, 1.6f, 0});
                fighter.animator = model->AddComponent<engine::Animator>();
                fighter.animator->SetBonePose(fighter.head->transform(), engine::math::Identity());
                fighter.driver = hero.AddComponent<Actor_Animation_Fighter>();
                fighter.driver->SetAnimator(fighter.animator);
                fighter.driver->SetOverrideController(overrides);
                fighter.driver->SetHeadBone(fighter.head);
                fighter.driver->SetMeshHolder(holder);
                auto* conversation = hero.AddComponent<Actor_Conversation>();
                conversation->SetCharacterData(i == 0 ? speaker : listener);
                members.push_back(conversation);
                behaviours.insert(behaviours.end(), {hero.AddComponent<Actor_HealthAndDeath>(), conversation,
                                                     hero.AddComponent<Actor_Attack>(), fighter.driver});
            };
            const veyran::content::Hero hero = veyran::content::BuildHero(options);
            hero.mover->SetMovementSpeedType(Actor_Movement::MovementSpeedType::Walk);
            fighters.push_back(fighter);
        }

        // Everyone in one mission dialogue, the first fighter speaking to the others: heads turn. The
        // conversation system runs it: the line holds the run, and the members' nodes behind it
        // (never reached) bring every fighter in as the run starts.
        auto* talk = engine::GameObject::Create("Talk")->AddComponent<Conversation>();
        talk->SetFadeToBlack(false);
        talk->SetForceTransformToJory(false);
        talk->SetAlignPlayerToSpeaker(false);
        talk->SetUseConversationCamera(false);
        engine::GameObject* node = engine::GameObject::Create("Line");
        node->transform().SetParent(&talk->transform(), false);
        auto* line = node->AddComponent<ConAct_Speak>();
        line->SetCharacters(listener, speaker);
        line->SetText(std::string(4000, 'a'));  // spoken for far longer than the benchmark runs
        for (Actor_Conversation* member : members) {
            engine::GameObject* join = engine::GameObject::Create("Member");
            join->transform().SetParent(&talk->transform(), false);
            join->AddComponent<Member>()->who = member;
        }
        talk->StartConversation(nullptr);
        runtime->StepFrames(30, kFrame);  // settled on the floor, every name written once
    }

    std::unique_ptr<engine::Runtime> runtime;  // first: everything below lives in it
    CharacterData* speaker = engine::Assets::Create<CharacterData>("Speaker");
    CharacterData* listener = engine::Assets::Create<CharacterData>("Listener");
    std::vector<Fighter> fighters;
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void DriverFrame(Scene& scene) {
    for (const Fighter& fighter : scene.fighters) fighter.driver->FixedUpdateBehaviour();
    for (const Fighter& fighter : scene.fighters) fighter.driver->UpdateBehaviour();
    for (const Fighter& fighter : scene.fighters) {
        fighter.animator->ApplyBonePoses();
        fighter.driver->LateUpdateBehaviour();
    }
}

void BM_AnimationDriverFrame(benchmark::State& state) {
    Scene& scene = Shared();
    DriverFrame(scene);
    veyran::bench::TimeFramesCountingAllocations(state, [&] { DriverFrame(scene); });
    state.SetItemsProcessed(state.iterations() * kDrivers);
}
BENCHMARK(BM_AnimationDriverFrame);

void BM_AnimationBareWrites(benchmark::State& state) {
    Scene& scene = Shared();
    const engine::Quaternion turn = engine::math::AngleAxis(-5, engine::math::Right());
    for (auto _ : state) {
        for (const Fighter& fighter : scene.fighters) {
            engine::GameObject* holder = fighter.driver->meshHolder();
            holder->transform().SetPosition(fighter.driver->gameObject().transform().position());
            holder->transform().SetRotation(fighter.driver->gameObject().transform().rotation());
        }
        for (const Fighter& fighter : scene.fighters) {
            engine::Animator& animator = *fighter.animator;
            animator.SetFloat("MoveSpeed", animator.GetFloat("MoveSpeed"));
            animator.SetBool("Sliding", false);
            animator.SetLayerWeight(animator.GetLayerIndex("Falling"), 0);
            animator.SetFloat("JumpBlend", animator.GetFloat("JumpBlend"));
            animator.transform().SetLocalScale({1, 1, 1});
            animator.SetFloat("CombatIdle", animator.GetFloat("CombatIdle"));
            animator.SetLayerWeight(animator.GetLayerIndex("Attack"), 0);
            animator.SetFloat("MoveSpeedMultiplier", 1);
        }
        for (const Fighter& fighter : scene.fighters) {
            fighter.animator->ApplyBonePoses();
            fighter.head->transform().SetRotation(fighter.head->transform().rotation() * turn);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDrivers);
}
BENCHMARK(BM_AnimationBareWrites);

}  // namespace

BENCHMARK_MAIN();
