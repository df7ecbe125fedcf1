#pragma once

// The shipped start-up and the hero standing at the forest clearing, as a new game puts him, with the
// overworld's world-scene change done and the regions around him streamed in.

#include <gtest/gtest.h>

#include <string>

#include "content/heroes/hero_builder.h"
#include "content/overworld/overworld.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/position_data.h"
#include "progression/saving/save_system_fixture.h"
#include "world/streaming/region_loading.h"

namespace overworld_test {

class OverworldHeroTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        using Corvo::OpenWorld::RegionLoading::RegionLoading;
        SaveSystemTest::SetUp();
        runtime->Boot("Master");
        veyran::content::HeroOptions options;
        options.position = engine::Assets::Find<PositionData>("Overworld/ForestClearing")->position;
        options.position.y = 0.5f;  // dropped onto the floor
        hero = veyran::content::BuildHero(options);
        RegionLoading::ChangeToScene(std::string(veyran::content::kOverworldScene), nullptr);
        for (int i = 0; i < 600 && RegionLoading::changingScenes(); ++i) StepFrames(1);
        ASSERT_FALSE(RegionLoading::changingScenes());
    }

    veyran::content::Hero hero;
};

}  // namespace overworld_test
