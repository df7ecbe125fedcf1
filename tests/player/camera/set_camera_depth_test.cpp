/*
 * Checks that the component puts its authored depth texture mode on the camera during stepped
 * frames once its activate flag is set, and leaves the camera's mode alone before that.
 */
#include "player/camera/set_camera_depth.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class SetCameraDepthTest : public veyran::testing::RuntimeTest {};

TEST_F(SetCameraDepthTest, SetCameraDepthHoldsTheAuthoredModeOnlyWhileActivated) {
    engine::Camera* camera = engine::GameObject::Create("Game")->AddComponent<engine::Camera>();
    auto* depth = camera->gameObject().AddComponent<SetCameraDepth>();
    depth->_camera = camera;
    depth->_depthTextureMode = engine::DepthTextureMode::Depth | engine::DepthTextureMode::DepthNormals;
    StepFrames(1);
    EXPECT_EQ(camera->depthTextureMode(), engine::DepthTextureMode::None) << "not activated";

    depth->_activate = true;
    StepFrames(1);
    EXPECT_EQ(camera->depthTextureMode(), depth->_depthTextureMode);
    // A single write on activation would satisfy the check above; clearing the mode and stepping
    // again shows that it is reapplied on a later frame.
    camera->SetDepthTextureMode(engine::DepthTextureMode::None);  // something else changes it
    StepFrames(1);
    EXPECT_EQ(camera->depthTextureMode(), depth->_depthTextureMode);
}

}  // namespace
