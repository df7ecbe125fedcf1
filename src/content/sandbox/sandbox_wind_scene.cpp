// The wind sandbox: the mountain's pass, walked by one hero; the pass's own report says what the
// wind, the place and the snow do to him.

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/heroes/player_hud.h"
#include "content/overworld/mountain_pass.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_wind.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"

namespace veyran::content {
namespace {

void BuildSandboxWind(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({-10, -0.5f, 30});
    floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    BuildMountainPass({0, 0, 0});
    HeroOptions jory;
    jory.name = kWindHeroName;
    jory.position = {0, 0.05f, 0};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));  // the wind and the place are trigger volumes
    };
    const Hero hero = BuildHero(jory);
    BuildPlayerHud(*hero.actor);
}

const engine::SceneRegistrar kSandboxWind(kWindSceneName, &BuildSandboxWind);

}  // namespace
}  // namespace veyran::content
