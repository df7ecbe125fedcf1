/*
 * Builds a small test scene around the city's beard errand: a floor, Old Bram, a mission report, a
 * hero and a HUD. A static registrar hands the builder and the scene's name to the engine, so
 * nothing here calls the builder directly. The HUD comes last because it needs the actor that
 * building the hero returns.
 */
#include "content/sandbox/sandbox_beard.h"

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/city_beard.h"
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

void BuildSandboxBeard(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Beard Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The box is 1 m thick and centred at y -0.5, so its top is at y 0. Along z it runs from -6 to
    // 14, with the hero at 0 and Bram at 6.
    floor->transform().SetPosition({0, -0.5f, 4});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    BuildCityBeard(kBeardSandboxBram);
    AddSandboxMissionReport(*engine::GameObject::Create("Beard Errand"));
    HeroOptions jory;
    jory.position = {0, 0.05f, 0};  // facing +z, Bram 6 m ahead
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));  // the scene's camera stand is a trigger volume
        AddHeroTalking(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);
}

const engine::SceneRegistrar kSandboxBeard(kBeardSceneName, &BuildSandboxBeard);

}  // namespace
}  // namespace veyran::content
