/*
 * Checks how a camera maps points between world, viewport and screen, and how cameras are ordered
 * and called back when a frame renders. The projection tests set up a camera and compare mapped
 * points directly, relying on the 1920 by 1080 screen they start with. The render tests register
 * callbacks first and then step frames, since the callbacks run only during a step. Bad settings
 * are checked through the captured log and the values left behind.
 */
#include "engine/render/camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Camera;
using engine::Vector3;
using ::testing::ElementsAre;

class CameraTest : public veyran::testing::RuntimeTest {
protected:
    Camera* MakeCamera(const char* name, const Vector3& position = {0, 0, 0}, float yaw = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        object->transform().SetRotation(engine::math::YawRotation(yaw));
        return object->AddComponent<Camera>();
    }
};

// Compares each axis on its own, so a failure names the axis that is off. Round trips pass a
// looser tolerance because they add up the rounding of two mappings.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- projection ------------------------------------------------------------------------------------

TEST_F(CameraTest, WorldToViewportPutsTheFrustumEdgesOnTheViewportEdges) {
    Camera* camera = MakeCamera("Eye", {0, 2, 0}, 90);  // looking along +x
    camera->SetFieldOfView(90);                         // tan(45) = 1: the top edge is 1 m up per metre out
    const float aspect = 1920.0f / 1080.0f;
    // The first two parts run from 0 to 1 across the view, so the centre is 0.5, and z is the
    // distance ahead of the camera, here 10.
    ExpectNear(camera->WorldToViewportPoint({10, 2, 0}), {0.5f, 0.5f, 10});
    // The point is 12 - 2 = 10 m above the camera and 10 m ahead, exactly on the top edge.
    ExpectNear(camera->WorldToViewportPoint({10, 12, 0}), {0.5f, 1, 10});
    // Camera right is world -z when facing +x; the right edge lies aspect metres out per metre ahead.
    ExpectNear(camera->WorldToViewportPoint({10, 2, -10 * aspect}), {1, 0.5f, 10});
    EXPECT_LT(camera->WorldToViewportPoint({-5, 2, 0}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, ViewportAndScreenPointsMapBackToTheSameWorldPoint) {
    Camera* camera = MakeCamera("Eye", {3, 1, -2}, 30);
    // A rect that is off-centre and half as wide makes the round trip depend on both its offset
    // and its own aspect of 960 / 1080.
    camera->SetRect({0.5f, 0, 0.5f, 1});
    const Vector3 world(7, 2.5f, 9);
    ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 1e-3f);
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world, 1e-3f);
    // The right half of the screen: x in pixels starts at 960.
    EXPECT_NEAR(camera->WorldToScreenPoint(camera->ViewportToWorldPoint({0, 0.5f, 4})).x, 960, 1e-2f);
}

TEST_F(CameraTest, PixelRectFollowsTheScreenOrTheTargetTexture) {
    Camera* camera = MakeCamera("Eye");
    camera->SetRect({0, 0, 0.5f, 1});
    EXPECT_EQ(camera->pixelRect(), (engine::ViewportRect{0, 0, 960, 1080}));
    EXPECT_FLOAT_EQ(camera->aspect(), 960.0f / 1080.0f);
    engine::Screen::SetResolution(1280, 720);
    // The rect is not set again after the resolution changes, so the pixel size has to be worked
    // out from the current screen: 0.5 * 1280 = 640.
    EXPECT_EQ(camera->pixelRect(), (engine::ViewportRect{0, 0, 640, 720}));
    engine::RenderTexture* target = engine::RenderTexture::Create("Target", 400, 200, 0);
    camera->SetTargetTexture(target);
    // The texture's size replaces the screen's: half of 400 wide and all of 200 high.
    EXPECT_EQ(camera->pixelRect(), (engine::ViewportRect{0, 0, 200, 200}));
}

TEST_F(CameraTest, BadSettingsAreLoggedAndLeaveTheCameraAsItWas) {
    Camera* camera = MakeCamera("Eye");
    camera->SetFieldOfView(0);
    // Both ends of the range are refused: at 180 degrees the half angle is 90, whose tangent has
    // no finite value.
    camera->SetFieldOfView(180);
    camera->SetFarClipPlane(std::numeric_limits<float>::quiet_NaN());
    camera->SetRect({std::numeric_limits<float>::infinity(), 0, 1, 1});
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 1000);
    EXPECT_EQ(camera->rect(), (engine::ViewportRect{0, 0, 1, 1}));
    // Each of the four refused calls logs one error that names the camera's object.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Camera on \"Eye\""), 4);
    engine::Screen::SetResolution(0, 10);
    // One bad dimension rejects the whole call, so the width keeps its old value.
    EXPECT_EQ(engine::Screen::width(), 1920);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Screen.SetResolution"));
}

// ---- the render pass ---------------------------------------------------------------------------------

TEST_F(CameraTest, EnabledCamerasRenderByDepthWithTheirCallbacksInOrder) {
    // The late camera is made first, so creation order and depth order disagree and the calls show
    // which one rendering follows.
    Camera* late = MakeCamera("Late");
    late->SetDepth(5);
    Camera* early = MakeCamera("Early");
    early->SetDepth(-1);
    Camera* off = MakeCamera("Off");
    off->SetEnabled(false);
    Camera* hidden = MakeCamera("Hidden");
    hidden->gameObject().SetActive(false);

    std::vector<std::string> calls;
    engine::RenderService& service = runtime->Get<engine::RenderService>();
    service.preRenderAll().Add(nullptr,
                               [&](Camera& c) { calls.push_back("all-pre " + c.gameObject().name()); });
    service.postRenderAll().Add(nullptr,
                                [&](Camera& c) { calls.push_back("all-post " + c.gameObject().name()); });
    // The callbacks run in StepFrames, after this loop is over, so each lambda copies the camera
    // pointer; a reference to the loop variable would dangle.
    for (Camera* camera : {late, early, off}) {
        camera->preRender().Add(
            nullptr, [&calls, camera](Camera&) { calls.push_back("pre " + camera->gameObject().name()); });
        camera->imagePass().Add(nullptr,
                                [&calls, camera](Camera&, engine::RenderTexture*, engine::RenderTexture*) {
                                    calls.push_back("image " + camera->gameObject().name());
                                });
        camera->postRender().Add(
            nullptr, [&calls, camera](Camera&) { calls.push_back("post " + camera->gameObject().name()); });
    }
    StepFrames(1);

    // The list must match exactly, so it also proves that the disabled camera's callbacks never
    // ran.
    EXPECT_THAT(calls,
                ElementsAre("all-pre Early", "pre Early", "image Early", "post Early", "all-post Early",
                            "all-pre Late", "pre Late", "image Late", "post Late", "all-post Late"));
    EXPECT_TRUE(early->renderedThisFrame());
    EXPECT_FALSE(off->renderedThisFrame());
    EXPECT_FALSE(hidden->renderedThisFrame());
    // This list keeps creation order, not depth order, and leaves out both the disabled camera and
    // the one on an inactive object.
    EXPECT_THAT(Camera::allCameras(), ElementsAre(late, early));
}

TEST_F(CameraTest, CallbacksOfDestroyedOwnersAndRemovedCallbacksAreNotCalled) {
    Camera* camera = MakeCamera("Eye");
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    int ownerCalls = 0, removedCalls = 0, keptCalls = 0;
    camera->preRender().Add(owner, [&](Camera&) { ++ownerCalls; });
    // The id is declared before the lambda that captures it by reference and is filled in further
    // down, before the first frame reads it.
    int removed = 0;
    // Removing a later callback from an earlier one keeps it from running in that same pass.
    camera->preRender().Add(nullptr, [&](Camera& c) {
        ++keptCalls;
        c.preRender().Remove(removed);
    });
    removed = camera->preRender().Add(nullptr, [&](Camera&) { ++removedCalls; });

    engine::DestroyImmediate(owner);
    // In the second frame the callback removes an id that is already gone, which must do no harm.
    StepFrames(2);
    EXPECT_EQ(ownerCalls, 0);
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(keptCalls, 2);
    // Only the kept callback remains, so the destroyed owner's entry has been dropped from the
    // list and not merely skipped.
    EXPECT_EQ(camera->preRender().size(), 1u);
}

TEST_F(CameraTest, ImagePassBlitsAreRecordedWithTheCameraAndMaterial) {
    Camera* camera = MakeCamera("Eye");
    engine::RenderTexture* target = engine::RenderTexture::Create("Out", 64, 64, 0);
    camera->SetTargetTexture(target);
    auto* material = engine::Assets::Create<engine::Material>("Composite");
    camera->imagePass().Add(
        nullptr, [material](Camera&, engine::RenderTexture* source, engine::RenderTexture* destination) {
            engine::Graphics::Blit(source, destination, material);
        });
    StepFrames(1);
    ASSERT_EQ(engine::Graphics::blits().size(), 1u);
    const engine::BlitRecord& blit = engine::Graphics::blits()[0];
    // Blit is not told which camera is rendering, so the record must take it from the pass in
    // progress.
    EXPECT_EQ(blit.camera.Get(), camera);
    EXPECT_EQ(blit.source.Get(), nullptr);
    // With a single image pass, the destination handed to the callback is the camera's own target
    // texture.
    EXPECT_EQ(blit.destination.Get(), target);
    EXPECT_EQ(blit.material.Get(), material);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // An untagged camera comes first, so picking the oldest camera without looking at the tag
    // would fail.
    MakeCamera("Other");
    Camera* first = MakeCamera("First");
    first->gameObject().SetTag("MainCamera");
    Camera* second = MakeCamera("Second");
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    // Disabling the first tagged camera passes the role to the next one that is tagged and
    // enabled.
    EXPECT_EQ(Camera::main(), second);
}

}  // namespace
