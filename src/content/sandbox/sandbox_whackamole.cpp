/*
 * Registers a scene that puts the mole garden on a ground slab and builds one hero to play it. The
 * hero gets trigger detection and talking through his build options, and the HUD is built last
 * because it needs his finished actor.
 */
#include "content/sandbox/sandbox_whackamole.h"

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/mountain_whackamole.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

namespace veyran::content {
namespace {

void BuildSandboxWhackamole(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Whackamole Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The slab is 1 m thick and centred at y = -0.5, so its top lies at 0. Along z it runs from 8
    // - 15 = -7 to 23, which covers the hero at 0 and the garden at 12.
    floor->transform().SetPosition({0, -0.5f, 8});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 30});
    BuildMountainWhackamole(kWhackamoleSandboxGarden);
    AddSandboxMissionReport(*engine::GameObject::Create("Whackamole Errand"));
    HeroOptions jory;
    jory.position = {0, 0.05f, 0};  // facing +z, the garden's south edge 7 m ahead
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));  // the garden is a trigger volume
        AddHeroTalking(hero, behaviours);                // and its gardener gives the errand
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);
}

// Nothing calls the builder by name; it is reached only through this static object.
const engine::SceneRegistrar kSandboxWhackamole(kWhackamoleSceneName, &BuildSandboxWhackamole);

}  // namespace
}  // namespace veyran::content
