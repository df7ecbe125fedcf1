/*
 * Puts a distant-world camera effect through its settings and checks what it leaves on the two
 * cameras, the composite materials, the global shader values and the post-processing layer. The
 * fixture wires one complete view; a test then changes a setting and, for most of them, steps a
 * frame before reading the result. Texture creation by role and changes of layout are the
 * exceptions, as they must act inside the call. Weak references and the count of live textures
 * show which textures the effect releases and which it leaves alone.
 */
#include "player/camera/lod_effect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/graphics.h"
#include "engine/render/render_service.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/scene/game_object.h"
#include "player/camera/override_lod_effect.h"
#include "player/multiplayer/multiplayer.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/options/quality.h"

namespace {

using engine::Material;
using engine::RenderTexture;
using engine::Shader;
using Mode = LODEffect::MultiplayerMode;
using AA = engine::PostProcessLayer::Antialiasing;
using veyran::testing::PrintTo;

// One player's view as the camera template builds it: the game camera with its post-processing and
// the far-world pass, the far-world camera, three materials and three first textures.
class LODEffectTest : public veyran::testing::RuntimeTest {
protected:
    // All references are set before any frame is stepped, because the effect checks for them at
    // its start. The 8 by 8 textures are far from any size the effect would make, so one it has
    // replaced is easy to tell apart.
    void SetUp() override {
        engine::GameObject* view = engine::GameObject::Create("View");
        gameCamera = view->AddComponent<engine::Camera>();
        layer = view->AddComponent<engine::PostProcessLayer>();
        lodCamera = engine::GameObject::Create("Far")->AddComponent<engine::Camera>();
        for (int i = 0; i < 3; ++i) {
            materials[i] = engine::Assets::Create<Material>("Composite " + std::to_string(i));
            firsts[i] = RenderTexture::Create("Template " + std::to_string(i), 8, 8, 16);
        }
        lod = view->AddComponent<LODEffect>();
        lod->SetCameras(gameCamera, lodCamera);
        lod->SetMaterials(materials[0], materials[1], materials[2]);
        lod->SetRenderTextures(firsts[0], firsts[1], firsts[2]);
        lod->SetPostProcessLayer(layer);
    }

    engine::Camera* gameCamera = nullptr;
    engine::Camera* lodCamera = nullptr;
    engine::PostProcessLayer* layer = nullptr;
    // Index 0 belongs to the single-player layout, 1 to the first multiplayer view and 2 to the
    // second; the textures below follow the same order.
    Material* materials[3] = {};
    RenderTexture* firsts[3] = {};
    LODEffect* lod = nullptr;
};

TEST_F(LODEffectTest, TheLeadPlayerMakesTheFullAndLeftHalfTexturesAtSeventyPercent) {
    // These references turn false once their texture is destroyed, so they must be taken before
    // SetLeadPlayer swaps the textures.
    engine::Ref<RenderTexture> oldSingle(firsts[0]), oldSecond(firsts[2]);
    lod->SetLeadPlayer(true);
    // Seventy percent of a 1920 by 1080 screen gives 1344 by 756. No frame has been stepped, so
    // the textures are made inside the call.
    RenderTexture* single = lod->singlePlayerTexture();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->name(), "SP Tex");
    EXPECT_EQ(lod->multiplayer1Texture()->name(), "MP1 Tex");
    EXPECT_EQ(single->width(), 1344);
    EXPECT_EQ(single->height(), 756);
    EXPECT_EQ(single->depth(), 16);
    EXPECT_EQ(single->graphicsFormat(), engine::GraphicsFormat::R16G16B16A16_SFloat);
    EXPECT_EQ(materials[0]->GetTexture("_LODTex"), single);
    EXPECT_EQ(materials[1]->GetTexture("_LODTex"), lod->multiplayer1Texture());
    EXPECT_FALSE(oldSingle) << "a replaced texture is released at once";
    EXPECT_TRUE(oldSecond) << "the second player's texture is not the lead's to replace";

    lod->SetLeadPlayer(true);
    EXPECT_EQ(lod->singlePlayerTexture(), single) << "no change, no new texture";
    // Giving up the lead makes the second player's texture, and only now is the one it replaces
    // released.
    lod->SetLeadPlayer(false);
    EXPECT_EQ(lod->multiplayer2Texture()->name(), "MP2 Tex");
    EXPECT_FALSE(oldSecond);
}

TEST_F(LODEffectTest, AutoInitialisedTexturesFollowTheScreenSizeFromTheNextFrame) {
    // Neither role is set in this test; the textures must come from the first frame on their own.
    lod->SetAutoInitializeRenderTextures(true);
    StepFrames(1);
    engine::Ref<RenderTexture> before(lod->singlePlayerTexture());
    ASSERT_TRUE(before);
    engine::Screen::SetResolution(1366, 768);
    StepFrames(1);
    EXPECT_FALSE(before);
    // 1366 * 0.7 = 956.2 and 768 * 0.7 = 537.6, expected as 956 and 538. The height shows that
    // sizes are rounded to the nearest pixel, since cutting off would give 537.
    EXPECT_EQ(lod->singlePlayerTexture()->width(), 956);
    EXPECT_EQ(lod->singlePlayerTexture()->height(), 538);
    EXPECT_EQ(lod->multiplayer1Texture()->width(), 956);
}

TEST_F(LODEffectTest, StartAsksTheGameCameraForDepthAndTheFarCameraForNone) {
    // Both cameras start with a flag set, so the test can tell adding from replacing: the game
    // camera keeps its motion vectors and gains depth, while the far camera loses what it had.
    gameCamera->SetDepthTextureMode(engine::DepthTextureMode::MotionVectors);
    lodCamera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
    StepFrames(1);
    EXPECT_EQ(gameCamera->depthTextureMode(),
              engine::DepthTextureMode::MotionVectors | engine::DepthTextureMode::Depth);
    EXPECT_EQ(lodCamera->depthTextureMode(), engine::DepthTextureMode::None);
}

TEST_F(LODEffectTest, TheLodDistanceSetsThePlanesAndTheBlendBand) {
    StepFrames(1);
    // The near world ends at 100 and the far camera begins 60 before that, so the two overlap. The
    // blend band is the last 15 before the near world's end, from 85 to 100.
    EXPECT_FLOAT_EQ(gameCamera->farClipPlane(), 100);
    EXPECT_FLOAT_EQ(lodCamera->nearClipPlane(), 40);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODStart"), 85);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODStop"), 100);
    // The modifier is added to the distance, 100 + 50 = 150, and the far camera's near plane moves
    // along with it to 90, keeping the overlap of 60.
    Quality::SetLodDistanceModifier(50);
    StepFrames(1);
    EXPECT_FLOAT_EQ(gameCamera->farClipPlane(), 150);
    EXPECT_FLOAT_EQ(lodCamera->nearClipPlane(), 90);
}

TEST_F(LODEffectTest, AnOverrideDrawsTheNearWorldToItsOwnDistance) {
    // The variable name is legal, as override is a keyword only after a member function's
    // declarator.
    auto* override = engine::GameObject::Create("Scene Settings")->AddComponent<OverrideLodEffect>();
    override->SetLod(lod);
    // Takes the place of the usual 100 and is not added to it. The other values keep their
    // spacing: 300 - 60 = 240 for the near plane and 300 - 15 = 285 for the start of the band.
    override->SetDrawDistance(300);
    StepFrames(1);
    EXPECT_FLOAT_EQ(gameCamera->farClipPlane(), 300);
    EXPECT_FLOAT_EQ(lodCamera->nearClipPlane(), 240);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODStart"), 285);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODStop"), 300);
}

// One quality level with the layout it is tried in, and the far plane and antialiasing it must
// lead to.
struct QualityCase {
    const char* name;
    Quality::QualityLevel level;
    bool split;
    float farPlane;
    AA antialiasing;
};

class LODEffectQualityTest : public LODEffectTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(LODEffectQualityTest, TheQualityLevelSetsTheFarPlaneAndAntialiasing) {
    const QualityCase& c = GetParam();
    // Level and split are both set before the first frame, so the effect meets them at its start.
    Quality::SetQualityLevel(c.level);
    if (c.split) Multiplayer::BeginMultiplayer();
    StepFrames(1);
    EXPECT_FLOAT_EQ(lodCamera->farClipPlane(), c.farPlane);
    EXPECT_EQ(layer->antialiasingMode(), c.antialiasing);
}

// Splitting the screen halves the far plane at Low, from 1000 to 500. The Medium case is split as
// well and keeps 5000, so the halving must not be applied at that level.
INSTANTIATE_TEST_SUITE_P(
    Levels, LODEffectQualityTest,
    ::testing::Values(
        QualityCase{"High", Quality::QualityLevel::High, false, 5000, AA::FastApproximateAntialiasing},
        QualityCase{"Medium", Quality::QualityLevel::Medium, true, 5000, AA::FastApproximateAntialiasing},
        QualityCase{"Low", Quality::QualityLevel::Low, false, 1000, AA::None},
        QualityCase{"LowSplit", Quality::QualityLevel::Low, true, 500, AA::None}),
    veyran::testing::CaseName());

TEST_F(LODEffectTest, AChangeOfLayoutRetargetsTheFarCameraAtOnce) {
    lod->SetLeadPlayer(true);
    StepFrames(1);
    EXPECT_EQ(lodCamera->targetTexture(), lod->singlePlayerTexture());
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODMultiplier"), 1);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODOffset"), 0);
    // No frame is stepped between this call and the checks, so the camera's target and both shader
    // values must change inside it.
    lod->SetMultiplayerMode(Mode::Multiplayer1);
    EXPECT_EQ(lodCamera->targetTexture(), lod->multiplayer1Texture());
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODMultiplier"), 0.5f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_LODOffset"), 0.25f);
}

TEST_F(LODEffectTest, TheImagePassCompositesThroughTheMaterialOfTheLayout) {
    // The layout set next draws through the second player's texture, which is made for a player
    // who is not the lead.
    lod->SetLeadPlayer(false);
    lod->SetMultiplayerMode(Mode::Multiplayer2);
    StepFrames(1);
    // One frame must produce exactly one blit, made for the game camera and not the far one,
    // through the material at index 2.
    ASSERT_EQ(engine::Graphics::blits().size(), 1u);
    EXPECT_EQ(engine::Graphics::blits()[0].camera.Get(), gameCamera);
    EXPECT_EQ(engine::Graphics::blits()[0].material.Get(), materials[2]);
}

TEST_F(LODEffectTest, ItsEndReleasesTheTexturesItMadeAndNoOthers) {
    engine::Ref<RenderTexture> templateSecond(firsts[2]);
    lod->SetLeadPlayer(true);
    // Counted after the lead's two textures were made, so the expected drop of two does not depend
    // on what else is alive.
    const int live = runtime->Get<engine::RenderService>().liveTextureCount();
    // Destroys the component alone; the view object and its cameras stay, so the missing blit
    // below is due to the effect being gone.
    engine::Destroy(lod);
    StepFrames(2);  // destruction takes effect at the end of the first
    EXPECT_EQ(runtime->Get<engine::RenderService>().liveTextureCount(), live - 2);
    EXPECT_TRUE(templateSecond);
    EXPECT_TRUE(engine::Graphics::blits().empty()) << "the image pass went with it";
}

TEST_F(LODEffectTest, MissingReferencesAreReportedOnceAtStart) {
    // A second effect with nothing wired. Its object's name is part of the text searched for, so
    // the complete effect from the fixture cannot add to the count, and three frames would expose
    // a message repeated per frame.
    engine::GameObject::Create("Bare")->AddComponent<LODEffect>();
    StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LODEffect on \"Bare\" lacks"), 1);
}

}  // namespace
