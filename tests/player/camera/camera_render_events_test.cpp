/*
 * Checks that a component beside a camera turns that camera's rendering into three events, before,
 * during and after, by recording the calls as frames are stepped. Listeners stay registered while
 * the component is switched off and on; it is the component that stops and resumes passing the
 * renders on.
 */
#include "player/camera/camera_render_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class CameraRenderEventsTest : public veyran::testing::RuntimeTest {};

TEST_F(CameraRenderEventsTest, EachRenderOfItsCameraRaisesPreObjectsAndPostInOrderWhileEnabled) {
    engine::GameObject* object = engine::GameObject::Create("Game Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* events = object->AddComponent<CameraRenderEvents>();
    std::vector<std::string> calls;
    events->preRenderEvent().AddListener(
        [&] { calls.push_back("pre " + std::to_string(camera->renderCount())); });
    events->renderObjectEvent().AddListener([&] { calls.push_back("objects"); });
    events->postRenderEvent().AddListener([&] { calls.push_back("post"); });
    // Another camera's render is not this camera's.
    engine::GameObject::Create("Other Camera")->AddComponent<engine::Camera>()->SetDepth(-1);

    StepFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"pre 0", "objects", "post", "pre 1", "objects", "post"}));

    events->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(calls.size(), 6u);
    events->SetEnabled(true);
    StepFrames(1);
    // One frame adds three calls to the six. Had switching on hooked the component up twice, there
    // would be twelve.
    EXPECT_EQ(calls.size(), 9u) << "listening again, once";
}

TEST_F(CameraRenderEventsTest, OnAnObjectWithoutACameraItSaysWhereItBelongs) {
    // The holder has no camera of its own, so there is nothing to listen to, and the message names
    // the object to look at.
    engine::GameObject::Create("Holder")->AddComponent<CameraRenderEvents>();
    StepFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CameraRenderEvents on \"Holder\" finds no camera"), 1);
}

}  // namespace
