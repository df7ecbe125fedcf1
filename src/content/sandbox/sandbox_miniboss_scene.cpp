// The miniboss sandbox: a forest miniboss whose crystals stand right before the hero.

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/heroes/player_hud.h"
#include "content/overworld/miniboss_arena.h"
#include "content/sandbox/sandbox_hero_animation.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_miniboss.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"

namespace veyran::content {
namespace {

// The floor's box is 1 m thick and centred at y -0.5, so its surface is at 0. Along z it runs from
// -20 to 40, under both the hero at 0 and the boss at 14. The hero starts half a metre above it.
void BuildMinibossSandbox(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Miniboss Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 10});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    HeroOptions jory;
    jory.position = {0, 0.5f, 0};
    // Adds only the animation report; unlike BuildSandboxFighter it gives the hero no trigger
    // detector.
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        AddSandboxHeroAnimation(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);
    MinibossArena arena;
    arena.name = kMinibossSandboxBoss;
    arena.zone = MinibossZone::Forest;
    arena.centre = {0, 0, kMinibossSandboxBossZ};
    arena.crystalSpacing = 0.9f;  // side by side: his blows reach both
    BuildMinibossArena(arena);
}

// Registers the builder under the scene's name during static initialisation; the scene is then
// built by name, with no direct call here.
const engine::SceneRegistrar kMiniboss(kMinibossSceneName, &BuildMinibossSandbox);

}  // namespace
}  // namespace veyran::content
