// The moving-platform sandbox: the city's ferry and lift on a floor, and the hero a step from the
// ferry's dock. Boarding, jumping and leaving are lines of the log.

#include "content/heroes/hero_builder.h"
#include "content/overworld/city_movers.h"
#include "content/sandbox/sandbox_platforms.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"

namespace veyran::content {
namespace {

void BuildSandboxPlatforms(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 5});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 40});
    BuildCityMovers({0, 0, 0});
    HeroOptions jory;
    jory.name = kPlatformsHeroName;
    jory.position = {0, 0.05f, -1};
    BuildHero(jory);
}

const engine::SceneRegistrar kSandboxPlatforms(kPlatformsSceneName, &BuildSandboxPlatforms);

}  // namespace
}  // namespace veyran::content
