/*
 * Checks how the overworld's areas stream in and out around the hero. The inherited fixture leaves
 * him in the forest with the scene change done; the tests then inspect the regions at rest, walk
 * him north with a held key, or move him directly to the city's dock. Streaming advances only as
 * frames are stepped, so each wait is a loop that ends on a state or position, with a frame cap
 * that lets a stall show up as a failed check.
 */
#include "content/overworld/overworld.h"

#include <gtest/gtest.h>

#include <string>

#include "content/heroes/hero_builder.h"
#include "content/overworld/city_movers.h"
#include "content/overworld/overworld_fixture.h"
#include "engine/input/input.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/utility/position_data.h"
#include "player/movement/actor_movement.h"
#include "world/streaming/region.h"
#include "world/streaming/region_agent.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::Region;
using Corvo::OpenWorld::RegionLoading::RegionAgent;
using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;
using veyran::content::kOverworldRegions;
using State = Region::LoadState;

// Indexes follow kOverworldRegions: 0 is the forest, 1 the city, 2 the mountain.
class OverworldTest : public overworld_test::OverworldHeroTest {
protected:
    static Region* RegionOf(size_t index) {
        engine::GameObject* object = engine::GameObject::Find(kOverworldRegions[index].object);
        return object ? object->GetComponent<Region>() : nullptr;
    }
    // Needs an index whose region object exists, as the result is used unchecked. The region
    // object can be found even while its area's scene is out, which is how Unloaded can be
    // reported at all.
    static State StateOf(size_t index) { return RegionOf(index)->loadState(); }
    float HeroZ() const { return hero.object->transform().position().z; }
};

TEST_F(OverworldTest, EachAreaIsARegionWithAFloorAndNamedPositionsInItsOwnScene) {
    for (size_t i = 0; i < kOverworldRegions.size(); ++i) {
        const auto& area = kOverworldRegions[i];
        SCOPED_TRACE(std::string(area.object));
        Region* region = RegionOf(i);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->sceneName(), area.sceneName);
        EXPECT_EQ(region->gameObject().layer(), engine::LayerMask::NameToLayer("Regions"));
        // This covers areas that are not streamed in as well, so the position assets must be found
        // without their scene.
        for (const auto& place : area.positions) {
            const PositionData* asset = engine::Assets::Find<PositionData>(std::string(place.name));
            ASSERT_NE(asset, nullptr) << place.name;
            EXPECT_GE(asset->position.z, area.minZ);
            EXPECT_LE(asset->position.z, area.maxZ);
        }
    }
    // Only the area the hero stands in, and what lies within the load radius, are in.
    EXPECT_EQ(StateOf(0), State::Loaded);
    EXPECT_NE(engine::Scenes::GetSceneByName(std::string(kOverworldRegions[0].sceneName)), nullptr);
    EXPECT_NE(engine::GameObject::Find("Overworld/ForestCampfire"), nullptr);
    EXPECT_EQ(StateOf(2), State::Unloaded);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(OverworldTest, TheHeroWalksFromTheForestThroughTheCityOntoTheMountain) {
    engine::Input::SetKey(engine::KeyCode::W, true);
    // The minimum is kept over every frame of the walk, so a short drop at a seam between areas
    // counts even if he ends up back on a floor.
    float lowest = hero.object->transform().position().y;
    bool mountainCameBeforeHim = false;
    for (int i = 0; i < 3000 && HeroZ() < 200; ++i) {
        StepFrames(1);
        lowest = std::min(lowest, hero.object->transform().position().y);
        // Latches only on a frame where the mountain is loaded while he is still short of its
        // edge; loading after he crosses does not count.
        if (HeroZ() < kOverworldRegions[2].minZ && StateOf(2) == State::Loaded) mountainCameBeforeHim = true;
    }
    engine::Input::SetKey(engine::KeyCode::W, false);

    EXPECT_GE(HeroZ(), 200) << "he walked the whole way";
    EXPECT_GT(lowest, -0.5f) << "a floor was under him all along";
    EXPECT_TRUE(mountainCameBeforeHim) << "the next area is in before he reaches it";
    EXPECT_EQ(StateOf(1), State::Loaded);
    EXPECT_EQ(StateOf(2), State::Loaded);
    // The forest is more than the unload radius behind him: gone, or going.
    EXPECT_TRUE(StateOf(0) == State::Unloaded || StateOf(0) == State::Unloading);
    // He stands still now, so an unload already under way gets its full number of frames, plus two
    // to spare, before the final state is checked.
    StepFrames(veyran::content::kRegionSceneFrames.unload + 2);
    EXPECT_EQ(StateOf(0), State::Unloaded);
    EXPECT_EQ(engine::Scenes::GetSceneByName(std::string(kOverworldRegions[0].sceneName)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(OverworldTest, TheCityFerrySetsOffWhenTheHeroStepsUpToItsDockAndTheLiftRuns) {
    using namespace veyran::content;
    const engine::Vector3 dock = kCityMoversPlace + kCityFerryDock;
    // At the forest's edge the city streams in; then a step from the ferry's dock.
    hero.object->transform().SetPosition({dock.x, 0.5f, kOverworldRegions[1].minZ - 5});
    for (int i = 0; i < 600 && StateOf(1) != State::Loaded; ++i) StepFrames(1);
    ASSERT_EQ(StateOf(1), State::Loaded);
    // He is moved to the dock only once the city is in, because the ferry belongs to the city's
    // scene.
    hero.object->transform().SetPosition(dock + engine::Vector3(0, 0.5f, -1.5f));
    StepFrames(2);
    engine::GameObject* ferry = engine::GameObject::Find(kCityFerryName);
    engine::GameObject* lift = engine::GameObject::Find(kCityLiftName);
    ASSERT_NE(ferry, nullptr);
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(ferry->scene(), engine::Scenes::GetSceneByName(std::string(kOverworldRegions[1].sceneName)));
    const engine::Vector3 ferryAt = ferry->transform().position();
    const float liftAt = lift->transform().position().y;
    StepSeconds(2);
    // This is the straight line between two points of a curved path, slightly shorter than the way
    // travelled; the tolerance has to absorb that.
    EXPECT_NEAR(glm::distance(ferry->transform().position(), ferryAt), 2 * kCityFerrySpeed, 0.2f)
        << "along its oval";
    // The difference is signed, so the lift must be rising, and must not turn back within the two
    // seconds.
    EXPECT_NEAR(lift->transform().position().y - liftAt, 2 * kCityLiftSpeed, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
