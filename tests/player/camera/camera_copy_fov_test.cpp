/*
 * Checks that one camera copies another's field of view on every frame, by changing the leader
 * between frames and then removing it.
 */
#include "player/camera/camera_copy_fov.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class CameraCopyFOVTest : public veyran::testing::RuntimeTest {
protected:
    engine::Camera* MakeCamera(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Camera>();
    }
};

TEST_F(CameraCopyFOVTest, TheFollowingCameraTakesTheLeadingCamerasFieldOfViewEveryFrame) {
    engine::Camera* game = MakeCamera("Game");
    engine::Camera* far = MakeCamera("Far");
    auto* copy = far->gameObject().AddComponent<CameraCopyFOV>();
    copy->_parentCamera = game;
    copy->_myCamera = far;
    game->SetFieldOfView(45);
    StepFrames(1);
    EXPECT_EQ(far->fieldOfView(), 45);
    game->SetFieldOfView(72);
    StepFrames(1);
    EXPECT_EQ(far->fieldOfView(), 72);

    // Destroyed at once rather than at the end of a frame, so the copying component already runs
    // its next update without a leader and must leave its own camera's value alone.
    engine::DestroyImmediate(&game->gameObject());
    StepFrames(1);
    EXPECT_EQ(far->fieldOfView(), 72) << "without its leader it keeps the last";
}

}  // namespace
