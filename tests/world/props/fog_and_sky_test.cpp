/*
 * Checks that FogChanger and SkyboxChanger write their values into the one look that
 * RenderSettings holds for the scene. Two fog objects are applied one after the other, and the
 * later one replaces both the fog switch and the mode. The sky goes through the same look, but
 * only once a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"
#include "world/props/fog_changer.h"
#include "world/props/skybox_changer.h"

namespace {

using engine::FogMode;
using engine::RenderSettings;

using FogAndSkyTest = veyran::testing::RuntimeTest;

TEST_F(FogAndSkyTest, EachEnabledFogChangerGivesTheSceneItsFogAndTheSkyComesWithItsScene) {
    EXPECT_FALSE(RenderSettings::look().fog);
    engine::GameObject* mountain = engine::GameObject::Create("MountainAir");
    auto* mountainFog = mountain->AddComponent<FogChanger>();
    mountainFog->SetFog(true, {0.9f, 0.9f, 1, 1}, 0.03f, FogMode::ExponentialSquared);
    // SetFog runs after AddComponent, so this toggle gives the component an enable with its values
    // already in place.
    mountain->SetActive(false);
    mountain->SetActive(true);  // enabled again: the fog comes back as authored
    EXPECT_TRUE(RenderSettings::look().fog);
    EXPECT_FLOAT_EQ(RenderSettings::look().fogDensity, 0.03f);
    EXPECT_EQ(RenderSettings::look().fogMode, FogMode::ExponentialSquared);

    engine::GameObject* city = engine::GameObject::Create("CityAir");
    auto* cityFog = city->AddComponent<FogChanger>();
    cityFog->SetFog(false, {0, 0, 0, 1}, 0.001f, FogMode::Linear);
    // Applies the values directly, with no toggle of the object.
    cityFog->UpdateFog();
    EXPECT_FALSE(RenderSettings::look().fog);
    EXPECT_EQ(RenderSettings::look().fogMode, FogMode::Linear);

    auto* sky = engine::Assets::Create<engine::Material>("SnowSky");
    city->AddComponent<SkyboxChanger>()->SetSkybox(sky);
    EXPECT_EQ(RenderSettings::look().skybox.Get(), nullptr);  // set when it starts
    StepFrames(1);
    EXPECT_EQ(RenderSettings::look().skybox.Get(), sky);
}

}  // namespace
