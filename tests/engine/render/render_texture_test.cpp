/*
 * Checks how render textures are created and released, which sizes and depths are refused, and how
 * scaled screen sizes are rounded. The tests run against the runtime held by their fixture, and
 * the live count of its RenderService shows what Create added and Release took away. The last test
 * replaces that runtime to show that shader globals and the screen size go with it.
 */
#include "engine/render/render_texture.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_service.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::RenderTexture;
using veyran::testing::PrintTo;
using veyran::testing::RuntimeTest;

using RenderTextureTest = RuntimeTest;

TEST_F(RenderTextureTest, ReleaseEndsTheTextureForEveryHolder) {
    RenderTexture* texture =
        RenderTexture::Create("Far", 1344, 756, 16, engine::RenderTextureFormat::DefaultHDR);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->graphicsFormat(), engine::GraphicsFormat::R16G16B16A16_SFloat);
    engine::Ref<RenderTexture> held(texture);
    auto* camera = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    camera->SetTargetTexture(texture);
    auto* material = engine::Assets::Create<engine::Material>("Composite");
    material->SetTexture("_LODTex", texture);
    EXPECT_EQ(runtime->Get<engine::RenderService>().liveTextureCount(), 1);

    texture->Release();
    // The second call meets a texture that is already released and must change nothing. The raw
    // pointer can still be used here because no frame has ended since.
    texture->Release();
    EXPECT_FALSE(held);
    EXPECT_EQ(camera->targetTexture(), nullptr) << "the camera draws to the screen again";
    EXPECT_EQ(material->GetTexture("_LODTex"), nullptr);
    EXPECT_EQ(runtime->Get<engine::RenderService>().liveTextureCount(), 0);
    StepFrames(1);  // the memory goes at the end of the frame
}

struct BadTexture {
    const char* name;
    int width, height, depth;
    const char* message;
};

class RenderTextureRefusalTest : public RuntimeTest, public ::testing::WithParamInterface<BadTexture> {};

TEST_P(RenderTextureRefusalTest, BadSizesAndDepthsAreLoggedAndCreateNothing) {
    const BadTexture& c = GetParam();
    EXPECT_EQ(RenderTexture::Create(c.name, c.width, c.height, c.depth), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
    EXPECT_EQ(runtime->Get<engine::RenderService>().liveTextureCount(), 0);
}

// Only one value is wrong in each case, so the expected text tells which check refused it: the
// width in the first two, the depth in the last.
INSTANTIATE_TEST_SUITE_P(Cases, RenderTextureRefusalTest,
                         ::testing::Values(BadTexture{"Empty", 0, 10, 0, "0 x 10 pixels"},
                                           BadTexture{"Huge", 20000, 10, 0, "20000 x 10 pixels"},
                                           BadTexture{"Depth", 10, 10, 8, "8 bits"}),
                         veyran::testing::CaseName());

struct ScaledCase {
    int width, height;
    float fraction;
    engine::PixelSize expected;
};

void PrintTo(const ScaledCase& c, std::ostream* os) {
    *os << c.fraction << " of " << c.width << " x " << c.height;
}

class ScreenScaledSizeTest : public RuntimeTest, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScreenScaledSizeTest, ScaledSizesRoundExactHalvesToEven) {
    const ScaledCase& c = GetParam();
    engine::Screen::SetResolution(c.width, c.height);
    EXPECT_EQ(engine::Screen::ScaledSize(c.fraction), c.expected);
}

// 768 x 0.7 = 537.6 goes up to 538, and a quarter of one pixel stays at 1 instead of falling to 0.
// The halves depend on float arithmetic: 0.7f is a little below 0.7, so 1365 x 0.7f is about
// 955.49998 in double and would round to 955, while the float product is exactly 955.5 and gives
// the even 956.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenScaledSizeTest,
                         ::testing::Values(ScaledCase{1920, 1080, 0.7f, {1344, 756}},
                                           ScaledCase{1366, 768, 0.7f, {956, 538}},
                                           ScaledCase{635, 635, 0.7f, {444, 444}},    // 444.5 -> 444
                                           ScaledCase{1365, 1365, 0.7f, {956, 956}},  // 955.5 -> 956
                                           ScaledCase{1, 1, 0.25f, {1, 1}}));

using RenderServiceTest = RuntimeTest;

TEST_F(RenderServiceTest, ShaderGlobalsAndTheScreenBelongToOneRuntime) {
    engine::Shader::SetGlobalFloat("_LODStop", 100);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_LODStop"), 100);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Unset"), 0);
    engine::Screen::SetResolution(800, 600);
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    // A missing float reads as 0, as "_Unset" does above, so only HasGlobal can tell it from a
    // stored 0.
    EXPECT_FALSE(engine::Shader::HasGlobal("_LODStop"));
    EXPECT_EQ(engine::Screen::width(), engine::Screen::kDefaultWidth);
}

}  // namespace
