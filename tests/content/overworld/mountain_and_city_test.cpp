#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/city_beard.h"
#include "content/overworld/city_cats.h"
#include "content/overworld/city_crowd.h"
#include "content/overworld/city_decorations.h"
#include "content/overworld/city_experiment.h"
#include "content/overworld/mountain_critters.h"
#include "content/overworld/mountain_pass.h"
#include "content/overworld/mountain_whackamole.h"
#include "content/overworld/overworld.h"
#include "content/sandbox/sandbox_gate.h"
#include "engine/animation/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_settings.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "progression/saving/save_system_fixture.h"
#include "story/conversations/interactable_talk.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"
#include "world/critters/actor_frog_animation.h"
#include "world/crowds/ambient_npc.h"
#include "world/crowds/npc_pool.h"
#include "world/crowds/npc_route.h"
#include "world/props/actor_snow.h"
#include "world/props/actor_wind.h"
#include "world/props/trigger_object_named_location.h"
#include "world/props/wind_trigger.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;
using engine::Vector3;

// The shipped overworld with the hero (forms, trigger detector) put down at `feet`, and the pool of
// pedestrians filled as the game scene's start fills it.
class MountainAndCityTest : public veyran::testing::SaveSystemTest {
protected:
    void Start(const Vector3& feet) {
        runtime->Boot("Master");
        veyran::content::HeroOptions options;
        options.position = feet;
        options.extra = [](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(veyran::content::AddTriggerDetector(object));
        };
        hero = veyran::content::BuildHero(options);
        NPCPool::PopulatePool();
        RegionLoading::ChangeToScene(std::string(veyran::content::kOverworldScene), nullptr);
        for (int i = 0; i < 600 && RegionLoading::changingScenes(); ++i) StepFrames(1);
        ASSERT_FALSE(RegionLoading::changingScenes());
    }
    // As a teleport places him: his model (which the trigger detector follows) is snapped along.
    void Put(const Vector3& feet) {
        hero.object->transform().SetPosition(feet);
        if (auto* animation = hero.actor->GetBehaviour<Actor_Animation_Fighter>()) animation->SnapMesh();
        StepFrames(2);
    }
    static std::vector<NPCRoute*> Walkways() {
        std::vector<NPCRoute*> routes;
        for (const auto& walkway : veyran::content::kCityWalkways)
            if (engine::GameObject* object = engine::GameObject::Find(walkway.name))
                routes.push_back(object->GetComponent<NPCRoute>());
        return routes;
    }

    veyran::content::Hero hero;
};

TEST_F(MountainAndCityTest, TheMountainPassGustsNamesItselfAndSnowsOnItsShoulder) {
    const Vector3 foot(-24, 0.05f, 225);  // where the overworld puts the pass's foot
    Start(foot + Vector3(0, 0, 2));
    StepSeconds(2);  // the mountain streams in around him
    engine::GameObject* volume = engine::GameObject::Find("Pass Wind");
    ASSERT_NE(volume, nullptr);
    auto* wind = volume->GetComponent<WindTrigger>();
    EXPECT_EQ(TriggerObject_NamedLocation::currentZone(), TriggerObject_NamedLocation::MissionZone::Mountain);
    EXPECT_TRUE(engine::RenderSettings::look().fog);
    EXPECT_NE(engine::RenderSettings::look().skybox.Get(), nullptr);

    // In the gusts, in the open: the wind reaches him from the cliff.
    Put(foot + Vector3(0, 0, 15));
    for (int i = 0; i < 600 && wind->windState() != WindTrigger::WindState::Wind; ++i) StepFrames(1);
    StepFrames(1);
    const Actor_Wind* heroWind = hero.actor->GetBehaviour<Actor_Wind>();
    ASSERT_NE(heroWind, nullptr);
    EXPECT_EQ(heroWind->GetActiveWindTrigger(), wind);
    // Behind the rock: sheltered.
    Put(foot + Vector3(0, 0, (veyran::content::kPassRockFromZ + veyran::content::kPassRockToZ) / 2));
    ASSERT_EQ(wind->windState(), WindTrigger::WindState::Wind);  // the gust lasts seconds
    EXPECT_EQ(heroWind->GetActiveWindTrigger(), nullptr);
    ASSERT_EQ(heroWind->windTriggers().size(), 1u);
    EXPECT_TRUE(heroWind->windTriggers()[0].blocked);

    // Up on the shoulder the snow is heavy; down on the floor there is none.
    const Actor_Snow* snow = hero.actor->GetBehaviour<Actor_Snow>();
    ASSERT_NE(snow, nullptr);
    Put(foot + Vector3(veyran::content::kPassSlopeCentreX, veyran::content::kPassShoulderHeight + 0.05f,
                       veyran::content::kPassSlopeToZ + 3));
    EXPECT_EQ(snow->snowLevel(), 1);
    Put(foot + Vector3(0, 0, 2));
    EXPECT_EQ(snow->snowLevel(), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MountainAndCityTest, TheCitysWalkwaysEachWalkTheirOwnPedestriansOnTheGround) {
    Start({0, 0.05f, 75});  // at the city gate
    ASSERT_EQ(static_cast<int>(NPCPool::npcsInPool().size()), veyran::content::kCityPedestrianTemplates);
    StepSeconds(25);
    const std::vector<NPCRoute*> routes = Walkways();
    ASSERT_EQ(routes.size(), veyran::content::kCityWalkways.size());
    std::set<engine::GameObject*> out;
    for (const NPCRoute* route : routes) {
        EXPECT_FALSE(route->currentNPCs().empty()) << route->gameObject().name();
        for (const auto& body : route->currentNPCs()) {
            EXPECT_TRUE(out.insert(body.Get()).second) << "a body walks one route only";
            EXPECT_NEAR(body->transform().position().y, 0, 0.05f) << "on the city's floor";
        }
    }
    EXPECT_EQ(out.size(), NPCPool::npcsInWorld().size());
    EXPECT_LE(static_cast<int>(out.size()), NPCPool::GetMaxNPCsOut());

    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The glade's critters: each frog's first hop goes anywhere, then with the hero near they hop away
// from him; the frogman wears a pedestrian's body that his hops animate; a puffball puffs its spores
// once he stands beside it.
TEST_F(MountainAndCityTest, TheGladesFrogsHopAwayFromTheHeroAndAPuffballPuffsAtHim) {
    using veyran::content::kMountainCrittersPlace;
    const Vector3 near = kMountainCrittersPlace + Vector3(0, 0.05f, -8);  // south of the glade, in reach
    Start(near);
    StepSeconds(1);  // the mountain streams in; the critters make their first hops
    engine::GameObject* frog = engine::GameObject::Find(veyran::content::kGladeFrogs[1].name);
    ASSERT_NE(frog, nullptr);
    const auto fromHero = [&](const engine::GameObject* critter) {
        const Vector3 d = critter->transform().position() - hero.object->transform().position();
        return std::hypot(d.x, d.z);
    };
    const float before = fromHero(frog);
    StepSeconds(8);
    EXPECT_GT(fromHero(frog), before + 2) << "the frog hopped away from the hero";
    EXPECT_NEAR(frog->transform().position().y, 0.2f, 0.1f) << "and is back on the ground";

    engine::GameObject* frogman = engine::GameObject::Find(veyran::content::kGladeFrogman.name);
    ASSERT_NE(frogman, nullptr);
    const engine::Animator* body = frogman->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(body, nullptr) << "the frogman wears a pedestrian body";
    EXPECT_EQ(frogman->GetComponent<Actor_FrogAnimation>()->animator(), body);
    EXPECT_FALSE(frogman->GetComponentInChildren<AmbientNPC>(true)->enabled()) << "a body, not a walker";

    // Beside a puffball: its spore cloud goes up where it stands.
    engine::GameObject* puffball = engine::GameObject::Find(veyran::content::kGladePuffballs[0].name);
    ASSERT_NE(puffball, nullptr);
    Put(puffball->transform().position() + Vector3(1.5f, 0, 0));
    StepFrames(2);
    engine::GameObject* cloud = engine::GameObject::Find(veyran::content::kSporeCloudName);
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->activeInHierarchy());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The city's own: Old Bram and Professor Quill stand off the road with their errands, and the plaza's
// bunting, its lanterns and its sculpture's tube are built when the city loads.
TEST_F(MountainAndCityTest, TheCityHoldsItsErrandsAndThePlazasDecorations) {
    Start(veyran::content::kCityDecorationsPlace + Vector3(0, 0.05f, -8));
    StepSeconds(1);
    engine::GameObject* bram = engine::GameObject::Find(veyran::content::kCityBeardGiverName);
    ASSERT_NE(bram, nullptr);
    EXPECT_LT(glm::distance(bram->transform().position(), veyran::content::kCityBeardPlace), 0.01f);
    EXPECT_NE(bram->GetComponentInChildren<Interactable_Talk>(), nullptr);
    engine::GameObject* quill = engine::GameObject::Find(veyran::content::kCityExperimentGiverName);
    ASSERT_NE(quill, nullptr);
    EXPECT_LT(glm::distance(quill->transform().position(),
                            veyran::content::kCityExperimentPlace + veyran::content::kCityExperimentGiver),
              0.01f);
    EXPECT_NE(quill->GetComponentInChildren<Interactable_Talk>(), nullptr);

    const engine::GameObject* bunting = engine::GameObject::Find(veyran::content::kPlazaBuntingName);
    ASSERT_NE(bunting, nullptr);
    const auto* line = bunting->GetComponent<engine::LineRenderer>();
    ASSERT_GT(line->positionCount(), 30) << "a point per metre round a ring of radius 6";
    for (int i = 0; i < line->positionCount(); ++i)
        EXPECT_NEAR(line->GetPosition(i).y, veyran::content::kPlazaBuntingHeight, 0.01f) << i;
    const engine::GameObject* lanterns = engine::GameObject::Find(veyran::content::kPlazaLanternsName);
    ASSERT_NE(lanterns, nullptr);
    ASSERT_EQ(lanterns->transform().childCount(), veyran::content::kPlazaLanterns);
    for (int i = 0; i < veyran::content::kPlazaLanterns; ++i) {
        const Vector3 at =
            lanterns->transform().GetChild(i)->position() - veyran::content::kCityDecorationsPlace;
        EXPECT_NEAR(at.y, veyran::content::kPlazaBuntingHeight, 0.01f) << "hung on the bunting";
    }
    const engine::GameObject* sculpture = engine::GameObject::Find(veyran::content::kPlazaSculptureName);
    ASSERT_NE(sculpture, nullptr);
    const auto& mesh = sculpture->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr) << "the tube is built as the city loads";
    EXPECT_GE(mesh->vertices().size(), static_cast<size_t>((veyran::content::kPlazaSculptureSegments + 1) *
                                                           veyran::content::kPlazaSculptureSides));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MountainAndCityTest, TheCitysStrayWaitsOnTheFountainsRimForTheHeroAndTheShyCatBoltsFromHim) {
    const Vector3 cats = veyran::content::kCityCatsPlace;
    Start({0, 0.05f, cats.z});  // on the road, 14 m from the stray's line
    StepSeconds(6);
    const engine::GameObject* stray = engine::GameObject::Find("City Stray Cat");
    ASSERT_NE(stray, nullptr);
    const Vector3 rim = cats + Vector3(0, 0, 4.0f * veyran::content::kCityCatStopPoint);
    EXPECT_NEAR(glm::distance(stray->transform().position(), rim), 0, 0.05f) << "waits for a player nearer";
    EXPECT_TRUE(log.Contains(LogLevel::Message, "City cat: waits on the fountain's rim"));

    Put(rim + Vector3(2, 0.05f, -2));
    StepSeconds(4);
    EXPECT_EQ(log.Count(LogLevel::Message, "City cat: curls up at home"), 1);
    Put(cats + Vector3(0, 0.05f, veyran::content::kCityShyCatLane - 2));
    StepSeconds(2);
    EXPECT_EQ(log.Count(LogLevel::Message, "Shy cat: bolts"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The mole garden's game is the step of Gardener Hild's errand: she stands by its gate, and no mole
// comes up before the errand is taken.
TEST_F(MountainAndCityTest, TheMoleGardenWaitsForGardenerHildsErrand) {
    using veyran::content::kMountainWhackamolePlace;
    Start(kMountainWhackamolePlace + Vector3(0, 0.05f, -12));
    StepSeconds(1);
    engine::GameObject* hild = engine::GameObject::Find(veyran::content::kWhackamoleGiverName);
    ASSERT_NE(hild, nullptr);
    EXPECT_LT(glm::distance(hild->transform().position(),
                            kMountainWhackamolePlace + veyran::content::kWhackamoleGiverOffset),
              0.01f);
    EXPECT_NE(hild->GetComponentInChildren<Interactable_Talk>(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Mountain Mole"), nullptr) << "the game waits for the errand";
    const MissionData* mission = veyran::content::MountainWhackamoleMission();
    ASSERT_EQ(mission->missionSteps.size(), 1u);
    EXPECT_NE(mission->missionSteps[0]->missionStepPrefab.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
