// The sandbox: the first shipped scene. A hero on a floor walks a scripted path through its mover,
// framed by his camera rig and free-roam camera, while tracing behaviours report their calls; a
// heartbeat runs on the routine host.

#include <string>
#include <vector>

#include "content/game_menu/game_menu_report.h"
#include "content/heroes/hero_builder.h"
#include "content/platform_popups/platform_popups.h"
#include "content/sandbox/sandbox_checkpoints.h"
#include "content/sandbox/sandbox_director.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_grunts.h"
#include "content/sandbox/sandbox_hero_animation.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_ledge.h"
#include "content/sandbox/sandbox_purse.h"
#include "content/sandbox/sandbox_sparring.h"
#include "content/sandbox/sandbox_target.h"
#include "content/sandbox/sandbox_walker.h"
#include "content/sandbox/sandbox_warden.h"
#include "content/sandbox/trace_behaviour.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_behaviour.h"

namespace veyran::content {
namespace {

engine::Routine Heartbeat(float everySeconds) {
    for (int beat = 1;; ++beat) {
        co_await engine::WaitRealSeconds{everySeconds};
        engine::Log::Message("Heartbeat {} on the routine host", beat);
    }
}

void BuildFloor() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
}

// The quick-switch slots as a player would have set them on the wheel, a line per switch, and a
// designer-wired game event that switches him once more.
void ShowFormSwitches(const Hero& hero) {
    Actor_Transformation* transformation = hero.transformation;
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!transformation || !globals) return;
    transformation->AssignFavorite(globals->cinderjawAlien.Get(),
                                   Actor_Transformation::FavoriteDirection::Left);
    transformation->AssignFavorite(globals->brawnoxAlien.Get(), Actor_Transformation::FavoriteDirection::Up);
    const std::string name = hero.object->name();
    transformation->transformationEvent().AddListener([name](Transformation* const& form) {
        engine::Log::Message("{} takes the form {}", name, form->alienData()->alienID());
    });
    using namespace Corvo::Common::GameEvents;
    GameEventTrigger toVoltgrit(engine::Assets::Find<GameEventData>("TransformAlien"), 6.5f,
                                TimeType::Unscaled);
    toVoltgrit.objects.push_back({"Alien", globals->voltgritAlien.Get()});
    GameEventManager::Execute(GameEventTriggerList{toVoltgrit});
}

constexpr float kStrayBlowAfter = 3.0f;  // real seconds: while he walks toward the gate

void BuildSandbox(engine::Scene&) {
    BuildFloor();
    HeroOptions jory;
    jory.position = {0, 0.5f, 0};  // dropped onto the floor
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        // No scripted legs: the input script walks him; the walker only reports where he is.
        behaviours.push_back(hero.AddComponent<SandboxWalker>(std::vector<SandboxWalker::Leg>{}));
        behaviours.push_back(AddTriggerDetector(hero));
        AddHeroDeathAndReset(hero, behaviours);
        AddHeroTalking(hero, behaviours);
        // The tracing behaviours sit on a child, as a form's behaviours would.
        engine::GameObject* form = engine::GameObject::Create(hero.name() + " Form");
        form->transform().SetParent(&hero.transform(), false);
        behaviours.push_back(form->AddComponent<SandboxInput>());
        AddSandboxHeroAnimation(hero, behaviours, {.blowAfter = kStrayBlowAfter});
        AddHeroGameMenu(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    ShowFormSwitches(hero);
    BuildSandboxGate({0, 1, 3}, {4, 2, 1});  // across the walk forward
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(Heartbeat(2.0f));

    BuildSandboxDirector();
    BuildSandboxLedge(7.0f);  // once the forms have been shown off

    const SandboxTarget dummy = BuildSandboxTarget({-3, 0, 5});      // left of the walk, for attacks to try
    BuildSandboxSparring({-3, 0, 4}, dummy.collider, dummy.health);  // spars with it until it falls
    BuildSandboxHud(*hero.actor, dummy.health);

    // Beside the road north from the forest clearing the overworld brings him to, facing it, so that
    // the hero is stood on the road to talk; the lanterns stand beside the same road further on.
    BuildSandboxWarden({1.2f, 0, 12}, 270, {{0.2f, 0, 40}, {0.2f, 0, 67.5f}});
    // Far up the road, near the end of the walk: sent back once, he does not reach the death box again.
    BuildSandboxCheckpoints(180, 200);
    // Past the death box, beyond the end of the walk: his first pass up the road wakes them, and they
    // catch up with him where he stops.
    BuildSandboxGrunts({0, 0, 214}, 190);
    BuildSandboxPurse();
    BuildGameMenuReceiver();
}

// Entered through the scene queue at the end of the sandbox's script.
class RoomGreeter : public engine::Component {
    void Start() override { engine::Log::Message("Entered \"{}\"", gameObject().scene()->name()); }
};

void BuildSandboxRoom(engine::Scene&) {
    engine::GameObject::Create("Room")->AddComponent<RoomGreeter>();
}

// The persistent scene: the host of the platform popups, which must show over every scene.
void BuildMaster(engine::Scene&) {
    BuildPlatformPopupHost();
}

const engine::SceneRegistrar kSandbox("Sandbox", &BuildSandbox);
const engine::SceneRegistrar kSandboxRoom("SandboxRoom", &BuildSandboxRoom);
const engine::SceneRegistrar kMaster("Master", &BuildMaster);

}  // namespace
}  // namespace veyran::content
