/*
 * Builds a test scene for the city's cats from a floor, the cats' course, a hero able to set off
 * trigger volumes and a HUD. A static registrar passes the builder on under the scene's name, and
 * the hero is built before the HUD that takes his actor.
 */
#include "content/sandbox/sandbox_cats.h"

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/city_cats.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_hud.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

namespace veyran::content {
namespace {

void BuildSandboxCats(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Cats Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // With a length of 70 m centred on z 25, the floor runs from z -10 to 60, and its top is at y
    // 0.
    floor->transform().SetPosition({0, -0.5f, 25});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 70});
    BuildCityCats(kCatsSandboxPlace);
    HeroOptions jory;
    jory.position = {2, 0.05f, 0};  // facing +z, 2 m beside the stray's line, 4 m short of its first ledge
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));  // the shy cat's lane is trigger volumes
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);
}

const engine::SceneRegistrar kSandboxCats(kCatsSceneName, &BuildSandboxCats);

}  // namespace
}  // namespace veyran::content
