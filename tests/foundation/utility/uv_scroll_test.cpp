/*
 * Scrolls the texture offset of one of two renderers that share a material, and checks that the
 * offset lands in a material of the renderer's own and moves with game time only.
 */
#include "foundation/utility/uv_scroll.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::UVScroll;
using veyran::testing::RuntimeTest;

class UVScrollTest : public RuntimeTest {};

TEST_F(UVScrollTest, ScrollsOnlyItsRenderersOwnMaterialInGameTime) {
    engine::Material shared("Water");
    shared.SetMainTextureOffset({0.5f, 0});
    auto* river = engine::GameObject::Create("River");
    auto* renderer = river->AddComponent<engine::Renderer>();
    renderer->SetSharedMaterial(&shared);
    auto* pond = engine::GameObject::Create("Pond")->AddComponent<engine::Renderer>();
    pond->SetSharedMaterial(&shared);
    auto* scroll = river->AddComponent<UVScroll>();
    scroll->SetMyRenderer(renderer);
    scroll->SetScrollSpeed({0.1f, -0.2f});

    // One second in all: x goes from 0.5 by 0.1 to 0.6 and y from 0 to -0.2, so the scroll adds to
    // the offset the material started with.
    StepFrames(4, 0.25f);
    EXPECT_NEAR(renderer->material()->mainTextureOffset().x, 0.6f, 1e-5);
    EXPECT_NEAR(renderer->material()->mainTextureOffset().y, -0.2f, 1e-5);
    EXPECT_EQ(shared.mainTextureOffset(), engine::Vector2(0.5f, 0));
    EXPECT_EQ(pond->material()->mainTextureOffset(), engine::Vector2(0.5f, 0));

    engine::Time::SetTimeScale(0);
    StepFrames(4, 0.25f);
    EXPECT_NEAR(renderer->material()->mainTextureOffset().x, 0.6f, 1e-5);
}

}  // namespace
