/*
 * Builds a test scene for the mountain's cooking game: a floor, the kitchen, a mission report, a
 * hero who can talk and the HUD for his forms. Control passes through a static registrar to one
 * builder, which needs the finished hero before it can make the HUD.
 */
#include "content/sandbox/sandbox_cooking.h"

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/mountain_cooking.h"
#include "content/sandbox/sandbox_forms.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

namespace veyran::content {
namespace {

void BuildSandboxCooking(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Kitchen Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // 30 m centred on z 8 makes a floor from z -7 to 23 with its top at y 0, so the hero starts 7
    // m from its near edge.
    floor->transform().SetPosition({0, -0.5f, 8});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 30});
    BuildMountainCooking({0, 0, 0});
    AddSandboxMissionReport(*engine::GameObject::Create("Cooking Errand"));
    HeroOptions jory;
    jory.position = {0, 0.05f, 0};  // facing +z up the kitchen's path, Grubble at his right hand
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        AddHeroTalking(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxFormsHud(*hero.actor);
}

const engine::SceneRegistrar kSandboxCooking(kCookingSceneName, &BuildSandboxCooking);

}  // namespace
}  // namespace veyran::content
