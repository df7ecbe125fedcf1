/*
 * Checks that an object takes its x from the pointer, converted through the main camera, while a
 * touch or mouse button is held. Without such a camera it stays where it is.
 */
#include "player/input/follow_finger.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Input;
using engine::Vector3;

class FollowFingerTest : public veyran::testing::RuntimeTest {
protected:
    void AddMainCamera() {
        engine::GameObject* object = engine::GameObject::Create("Camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<engine::Camera>();
    }

    // Built by a member initialiser, so the follower exists before a test adds its camera.
    engine::GameObject* follower = [] {
        engine::GameObject* object = engine::GameObject::Create("Slider");
        object->transform().SetPosition({5, 2, 3});
        object->AddComponent<FollowFinger>();
        return object;
    }();
    engine::Camera* camera = nullptr;
};

TEST_F(FollowFingerTest, TakesTheXUnderThePointerWhileAFingerIsDown) {
    AddMainCamera();
    Input::SetMousePosition({1500, 200});
    StepFrames(1);
    EXPECT_EQ(follower->transform().position(), Vector3(5, 2, 3));  // nothing held

    Input::SetTouchCount(1);
    StepFrames(1);
    // The expected point uses the component's own depth constant, as the world x under a pixel can
    // vary with depth.
    const Vector3 under = camera->ScreenToWorldPoint({1500, 200, FollowFinger::kDepth});
    EXPECT_GT(under.x, 0);
    EXPECT_FLOAT_EQ(follower->transform().position().x, under.x);
    EXPECT_FLOAT_EQ(follower->transform().position().y, 2);
    EXPECT_FLOAT_EQ(follower->transform().position().z, 3);

    // The touch is withdrawn first, so the mouse button alone has to cause this move. Pixel 100
    // lies left of the view's centre, hence the negative x.
    Input::SetTouchCount(0);
    Input::SetMouseButton(0, true);
    Input::SetMousePosition({100, 200});
    StepFrames(1);
    EXPECT_LT(follower->transform().position().x, 0);
}

TEST_F(FollowFingerTest, WithoutAMainCameraTheObjectStaysAndTheLackIsLoggedOnce) {
    Input::SetMouseButton(0, true);
    StepFrames(3);
    EXPECT_EQ(follower->transform().position(), Vector3(5, 2, 3));
    // Three frames pass with the button held, but only one error may appear.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "FollowFinger on \"Slider\": there is no main camera"), 1);
}

}  // namespace
