/*
 * Feeds hand-made clip events to the component and counts how often its launch event is raised,
 * with no animator or clip involved.
 */
#include "presentation/animation/anim_events_actor.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using AnimEventsActorTest = veyran::testing::RuntimeTest;

engine::AnimationEvent ClipEvent(const char* functionName) {
    engine::AnimationEvent event;
    event.functionName = functionName;
    return event;
}

TEST_F(AnimEventsActorTest, TheSwingPoleLaunchClipEventRaisesItsEventAndOtherNamesNothing) {
    auto* events = engine::GameObject::Create("Model")->AddComponent<AnimEvents_Actor>();
    // Subscribed before the first clip event, so a wrongly raised launch would be counted too.
    veyran::testing::EventRecorder<> launched(events->groltSwingPoleLaunchEvent());

    events->OnAnimationEvent(ClipEvent("Land"));
    events->OnAnimationEvent(ClipEvent("groltSwingPoleLaunch"));  // names match exactly
    EXPECT_EQ(launched.count(), 0);

    events->OnAnimationEvent(ClipEvent("GroltSwingPoleLaunch"));
    // Sent twice to show that each clip event raises the launch again.
    events->OnAnimationEvent(ClipEvent("GroltSwingPoleLaunch"));
    EXPECT_EQ(launched.count(), 2);
}

}  // namespace
