/*
 * Registers a scene that joins the city's experiment to a hero who can talk and has the fire form
 * at hand, so the errand can be played away from the city. The builder lays the ground first, then
 * the experiment, the mission report, the hero and his HUD, which needs the finished actor.
 */
#include "content/sandbox/sandbox_experiment.h"

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/city_experiment.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

namespace veyran::content {
namespace {

void BuildSandboxExperiment(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Experiment Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The top lies at y = 0 (-0.5 plus half of 1), and the floor runs from z = -4 to 20, under
    // both the hero at 0 and the experiment at 6.
    floor->transform().SetPosition({0, -0.5f, 8});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 24});
    BuildCityExperiment(kExperimentSandboxPlace);
    AddSandboxMissionReport(*engine::GameObject::Create("Experiment Errand"));
    HeroOptions jory;
    jory.position = {0, 0.05f, 0};  // facing +z, up the way to the apparatus
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        AddHeroTalking(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);
    // The fire form on its quick-switch slot (the left one, key 2), as a player would have set it.
    const GlobalReferences* references = GlobalReferences::instance();
    // Without a transformation, global references or the fire form the scene still builds, only
    // with no favourite set.
    if (hero.transformation && references && references->cinderjawAlien) {
        hero.transformation->UnlockAllAliens();
        hero.transformation->EnableAllAliens();
        hero.transformation->AssignFavorite(references->cinderjawAlien.Get(),
                                            Actor_Transformation::FavoriteDirection::Left);
    }
}

const engine::SceneRegistrar kSandboxExperiment(kExperimentSceneName, &BuildSandboxExperiment);

}  // namespace
}  // namespace veyran::content
