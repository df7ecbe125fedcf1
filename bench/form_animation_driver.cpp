// A frame of the hero's animation driver in his busiest form (the speed form), and in the human form
// for comparison, against the bare writes each boils down to.
//
//   BM_FormDriverFrame/Zipwing: the fixed-step, per-frame and late calls of the speed form's driver
//                     (the busiest form) at the first tier of super speed, running: the fighter's work
//                     as below, then the rail grind and super-speed flags, the throttle's blend, the
//                     rail tilt's slerp and the model turned toward the travel with the ground's pitch
//                     and roll smoothed in, and the head over the pose. No heap allocations per frame.
//   BM_FormDriverFrame/Jory: the fixed-step, per-frame and late calls of the human form's driver,
//                     riding his scooter with his phone out and a call on: the fighter's work (move
//                     speed, falling layer, jump blend, squash, stance, attack layer, water multiplier,
//                     the mesh holder's smoothing), the scooter's and the phone's parameters, the two
//                     custom values read, the look for his HUD's wheel, and the head over the pose. It
//                     also reports the heap allocations per frame once warmed up: none.
//   BM_FormDriverBareWrites/<form>: the same parameter, layer and transform writes on the same
//                     animator and objects, straight from a bare loop with the values already known.
// The ratio of each pair is what reading the siblings and easing the values costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "common/allocations_per_frame.h"
#include "content/forms/form_assets.h"
#include "content/heroes/hero_builder.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/traversal/actor_scooter.h"
#include "presentation/animation/actor_animation_jory.h"
#include "presentation/animation/actor_animation_zipwing.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"

namespace {

constexpr float kFrame = 0.02f;  // equal to the fixed step

// The shipped forms on the lead player on a wide floor, with the siblings his drivers read.
struct Scene {
    Scene() : runtime(std::make_unique<engine::Runtime>()) {
        // The bench's players have no device: their sets are written here, and the log says so.
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        veyran::content::LoadFormAssets(*globals);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});

        veyran::content::HeroOptions options;
        options.player = false;
        options.camera = false;
        options.extra = [this](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.insert(behaviours.begin(), object.AddComponent<Actor_Player>());
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(object, false);
            character = input.character;
            behaviours.push_back(input.input);
            behaviours.push_back(transformation = object.AddComponent<Actor_Transformation>());
            veyran::content::ConfigureTransformation(*transformation);
            behaviours.push_back(object.AddComponent<Actor_HealthAndDeath>());
            behaviours.push_back(object.AddComponent<Actor_Conversation>());
            behaviours.push_back(object.AddComponent<Actor_Attack>());
        };
        hero = veyran::content::BuildHero(options);
        runtime->StepFrames(5, kFrame);  // on the floor
    }

    void Become(const std::string& id) {
        for (const auto& form : transformation->aliens())
            if (form && form->alienID() == id)
                transformation->TransformActor(transformation->TemplateFor(form.Get()), false);
        runtime->StepFrames(1, kFrame);
    }

    engine::LogCapture log;                    // first: kept off the console
    std::unique_ptr<engine::Runtime> runtime;  // everything below lives in it
    veyran::content::Hero hero;
    InputSystem_Character* character = nullptr;
    Actor_Transformation* transformation = nullptr;
};

// The human form riding his scooter, kicking, with his phone out and talking into it.
// One hero for the whole run, put into the form a case asks for.
Scene& Shared() {
    static Scene scene;
    return scene;
}

// The speed form at the first tier of super speed, running straight ahead (his world stands still
// from here: only the driver runs).
Scene& ZipwingScene() {
    Scene& scene = Shared();
    if (scene.hero.actor->GetBehaviour<Actor_Animation_Zipwing>()) return scene;
    scene.Become("Zipwing");
    scene.character->moveAxis.SetAxisRaw({0, 1});
    scene.character->alienAbility1.UpdateButton(true);
    scene.runtime->StepFrames(1, kFrame);
    scene.character->alienAbility1.UpdateButton(true);
    scene.runtime->StepFrames(60, kFrame);
    return scene;
}

// The human form riding his scooter, kicking, with his phone out and a call on.
Scene& JoryScene() {
    Scene& scene = Shared();
    if (scene.hero.actor->GetBehaviour<Actor_Animation_Jory>()) return scene;
    scene.character->alienAbility1.UpdateButton(false);
    scene.character->moveAxis.SetAxisRaw({0, 0});
    scene.runtime->StepFrames(60, kFrame);  // super speed runs out
    scene.Become("Jory");
    CustomValues::SetCustomValue("CellPhone.Active", 1);
    CustomValues::SetCustomValue("CellPhone.Talking", 1);
    scene.hero.actor->GetBehaviour<Actor_Scooter>()->EnableScooter();
    scene.character->moveAxis.SetAxisRaw({1, 0});  // round and round
    scene.runtime->StepFrames(30, kFrame);
    return scene;
}

Actor_Animation_Fighter& Driver(Scene& scene) {
    return *scene.hero.actor->GetBehaviour<Actor_Animation_Fighter>();
}

void DriverFrame(Actor_Animation_Fighter& driver) {
    driver.FixedUpdateBehaviour();
    driver.UpdateBehaviour();
    driver.animator()->ApplyBonePoses();
    driver.LateUpdateBehaviour();
}

void RunDriverFrames(benchmark::State& state, Scene& scene, bool checkForm) {
    Actor_Animation_Fighter& driver = Driver(scene);
    if (!checkForm) {
        state.SkipWithError("the form's driver is missing");
        return;
    }
    DriverFrame(driver);
    veyran::bench::TimeFramesCountingAllocations(state, [&] { DriverFrame(driver); });
}

// What every fighter's frame writes, with the values already known.
void BareFighterWrites(Actor_Animation_Fighter& driver, engine::Animator& animator, engine::Transform& head,
                       const engine::Quaternion& turn) {
    engine::Transform& holder = driver.meshHolder()->transform();
    const engine::Transform& body = driver.actor()->transform();
    holder.SetPosition(body.position());
    holder.SetRotation(body.rotation());
    animator.SetFloat("MoveSpeed", animator.GetFloat("MoveSpeed"));
    animator.SetBool("Sliding", false);
    animator.SetLayerWeight(animator.GetLayerIndex("Falling"), 0);
    animator.SetFloat("JumpBlend", animator.GetFloat("JumpBlend"));
    animator.transform().SetLocalScale({1, 1, 1});
    animator.SetFloat("CombatIdle", animator.GetFloat("CombatIdle"));
    animator.SetLayerWeight(animator.GetLayerIndex("Attack"), 0);
    animator.SetFloat("MoveSpeedMultiplier", 1);
    animator.ApplyBonePoses();
    head.SetRotation(head.rotation() * turn);
}

// The model's head bone, by the name the form's template gives it.
engine::Transform& Head(const Actor_Animation_Fighter& driver) {
    return engine::GameObject::Find(driver.gameObject().name() + " Head")->transform();
}

void BM_FormDriverFrame_Zipwing(benchmark::State& state) {
    Scene& scene = ZipwingScene();
    const auto* superSpeed = scene.hero.actor->GetBehaviour<Actor_SuperSpeed>();
    RunDriverFrames(state, scene,
                    scene.hero.actor->GetBehaviour<Actor_Animation_Zipwing>() && superSpeed &&
                        superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::Tier1);
}
BENCHMARK(BM_FormDriverFrame_Zipwing)->Name("BM_FormDriverFrame/Zipwing");

void BM_FormDriverBareWrites_Zipwing(benchmark::State& state) {
    Scene& scene = ZipwingScene();
    auto* driver = scene.hero.actor->GetBehaviour<Actor_Animation_Zipwing>();
    engine::Animator& animator = *driver->animator();
    engine::Transform& head = Head(*driver);
    engine::Transform& tilt = driver->tiltRotator()->transform();
    const engine::Quaternion turn = engine::math::AngleAxis(-5, engine::math::Right());
    for (auto _ : state) {
        BareFighterWrites(*driver, animator, head, turn);
        animator.SetBool("Zipwing/RailGrinding", false);
        animator.SetBool("Zipwing/SuperSpeed", true);
        animator.SetFloat("Zipwing/SuperSpeedIdleToRun", animator.GetFloat("Zipwing/SuperSpeedIdleToRun"));
        tilt.SetLocalRotation(tilt.localRotation());
        driver->meshHolder()->transform().SetRotation(driver->actor()->transform().rotation() * turn);
    }
}
BENCHMARK(BM_FormDriverBareWrites_Zipwing)->Name("BM_FormDriverBareWrites/Zipwing");

void BM_FormDriverFrame_Jory(benchmark::State& state) {
    Scene& scene = JoryScene();
    const auto* scooter = scene.hero.actor->GetBehaviour<Actor_Scooter>();
    RunDriverFrames(state, scene,
                    scene.hero.actor->GetBehaviour<Actor_Animation_Jory>() && scooter && scooter->scooting());
}
BENCHMARK(BM_FormDriverFrame_Jory)->Name("BM_FormDriverFrame/Jory");

void BM_FormDriverBareWrites_Jory(benchmark::State& state) {
    Scene& scene = JoryScene();
    auto* driver = scene.hero.actor->GetBehaviour<Actor_Animation_Jory>();
    engine::Animator& animator = *driver->animator();
    engine::Transform& head = Head(*driver);
    const engine::Quaternion turn = engine::math::AngleAxis(-5, engine::math::Right());
    for (auto _ : state) {
        BareFighterWrites(*driver, animator, head, turn);
        animator.SetBool("Jory/ScooterEnabled", true);
        animator.SetFloat("Jory/ScooterSpeed", 9);
        animator.SetBool("Jory/ScooterScooting", true);
        animator.SetBool("Jory/CellPhone", true);
        animator.SetBool("ConversationFace", false);
        animator.SetBool("ConversationLoop", false);
        animator.SetFloat("Jory/CellPhoneTalk", animator.GetFloat("Jory/CellPhoneTalk"));
    }
}
BENCHMARK(BM_FormDriverBareWrites_Jory)->Name("BM_FormDriverBareWrites/Jory");

}  // namespace

BENCHMARK_MAIN();
