/*
 * Builds heroes in a bare runtime and checks which region agents they come with: a player's agent
 * must load the scene of a region placed nearby, while a hero built as no player must have none.
 */
#include "content/heroes/hero_builder.h"

#include <gtest/gtest.h>

#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "player/camera/actor_camera2.h"
#include "support/runtime_fixture.h"
#include "world/streaming/region.h"
#include "world/streaming/region_agent.h"

namespace {

using Corvo::OpenWorld::RegionLoading::Region;

class HeroBuilderTest : public veyran::testing::RuntimeTest {};

TEST_F(HeroBuilderTest, TheWorldStreamsInAroundTheHeroAndHisRigsAgentWaitsSwitchedOff) {
    // The loader builds nothing, as the test only asks whether the scene is present. The name ties
    // three places together: this entry, the region's scene name and the lookup after the frames
    // have run.
    runtime->scenes().AddToCatalog("Meadow Content", [](engine::Scene&) {});
    engine::GameObject* meadow = engine::GameObject::Create("Meadow");
    meadow->SetLayer(engine::LayerMask::NameToLayer("Regions"));
    meadow->transform().SetPosition({0, 0, 40});
    Region* region = meadow->AddComponent<Region>();
    region->SetSceneName("Meadow Content");

    const veyran::content::Hero hero = veyran::content::BuildHero();
    ASSERT_NE(hero.regionAgent, nullptr);
    EXPECT_EQ(&hero.regionAgent->gameObject(), hero.object) << "on the player's root object";
    StepFrames(5);
    EXPECT_EQ(hero.regionAgent->currentRegions().count(region), 1u);
    EXPECT_NE(runtime->scenes().GetSceneByName("Meadow Content"), nullptr);

    // Passing true brings in components on inactive objects; without it the switched-off agent
    // would be missed and the count of two would fail.
    const auto agents = engine::FindObjectsOfType<Corvo::OpenWorld::RegionLoading::RegionAgent>(true);
    ASSERT_EQ(agents.size(), 2u) << "the player's and his camera rig's";
    for (const auto* agent : agents) {
        if (agent != hero.regionAgent) {
            EXPECT_FALSE(agent->gameObject().activeInHierarchy());
        }
    }
}

TEST_F(HeroBuilderTest, AHeroThatIsNoPlayerCarriesNoRegionAgent) {
    veyran::content::HeroOptions options;
    options.player = false;
    options.camera = false;
    EXPECT_EQ(veyran::content::BuildHero(options).regionAgent, nullptr);
}

}  // namespace
