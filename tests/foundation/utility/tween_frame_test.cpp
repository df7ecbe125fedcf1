// The tween and motion components together in steady state: a frame of all of them allocates
// nothing, in game time and in real time alike.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "foundation/utility/animate_vertex_colors.h"
#include "foundation/utility/bob.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/fake_parent.h"
#include "foundation/utility/move.h"
#include "foundation/utility/scale_object.h"
#include "foundation/utility/simple_animation.h"
#include "foundation/utility/smooth_float.h"
#include "foundation/utility/spin_object.h"
#include "foundation/utility/ui_animations.h"
#include "foundation/utility/ui_simple_animation.h"
#include "foundation/utility/uv_scroll.h"
#include "foundation/utility/wiggle.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"

namespace {

using namespace Corvo::Common::Utility;
using engine::AnimationCurve;
using veyran::testing::RuntimeTest;

// Builds a scene in which the components stay busy for the whole test. Looping animations, a very
// slow fade and durations of 1000 keep work from ending midway, since an animation that finished
// would make the later frames cheaper and the measurement weaker.
class TweenFrameTest : public RuntimeTest {
protected:
    void SetUp() override {
        auto* a = engine::GameObject::Create("Animated");
        auto* animation = a->AddComponent<SimpleAnimation>();
        animation->SetObject(a);
        animation->SetLoop(true);
        animation->SetPlayOnStart(true);
        animation->SetPositionCurves(AnimationCurve::EaseInOut(0, 0, 1, 1), AnimationCurve::Constant(0, 1, 0),
                                     AnimationCurve::Constant(0, 1, 0));

        auto* panel = engine::GameObject::Create("Panel");
        auto* element = engine::GameObject::Create("Element")->AddComponent<engine::RectTransform>();
        auto* ui = panel->AddComponent<UISimpleAnimation>();
        ui->SetItems({element});
        ui->SetLoop(true);
        ui->SetPlayOnStart(true);
        ui->SetStartDelay({0, 0.5f});
        ui->SetAnimateAlpha(true);
        // Turning on alpha gives the panel's animation a further curve to evaluate in its frames.
        ui->SetAlphaStartEnd(AnimationCurve::Linear(0, 0, 1, 1));
        auto* group = panel->AddComponent<engine::CanvasGroup>();
        // At a speed of 0.0001 this fade needs 10000 seconds, so it is still running when the test
        // ends. It uses real time and therefore goes on working in the pass where game time is
        // frozen.
        CoroutineRunner::RunCoroutine(
            UIAnimations::Fade(group, AnimationCurve::Linear(0, 0, 1, 1), 0, 1, 0.0001f, true, [] {}));

        // Several movers share this one object, so their writes to the same transform are measured
        // together.
        auto* leaf = engine::GameObject::Create("Leaf");
        auto* wiggle = leaf->AddComponent<Wiggle>();
        wiggle->SetWiggler(leaf);
        wiggle->SetPositionWiggle({1, 1, 1}, {1, 1, 1});
        wiggle->SetRotationWiggle({1, 1, 1}, {9, 9, 9});
        leaf->AddComponent<SpinObject>()->SetObj(leaf);
        leaf->AddComponent<Move>()->SetMotion({1, 0, 0});
        auto* bob = leaf->AddComponent<Bob>();
        bob->SetObj(leaf);

        auto* grow = engine::GameObject::Create("Grow")->AddComponent<ScaleObject>();
        grow->SetScaleDuration(1000);

        auto* follower = engine::GameObject::Create("Follower")->AddComponent<FakeParent>();
        // The followed object is the one that moves, so the follower has a changed pose to take
        // over while game time runs.
        follower->SetFakeParent(leaf);
        follower->SetDeparent(true);

        // The renderer is given a bare pointer, so the fixture has to hold the material for as
        // long as frames are stepped.
        material = std::make_unique<engine::Material>("Water");
        auto* river = engine::GameObject::Create("River");
        auto* renderer = river->AddComponent<engine::Renderer>();
        renderer->SetSharedMaterial(material.get());
        auto* scroll = river->AddComponent<UVScroll>();
        scroll->SetMyRenderer(renderer);
        scroll->SetScrollSpeed({0.1f, 0});
        auto* holder = river->AddComponent<engine::MeshFilter>();
        // The 64 vertices all sit at the origin; their number matters here, because it sets the
        // size of the colour data.
        holder->SetSharedMesh(std::make_shared<engine::Mesh>(std::vector<engine::Vector3>(64)));
        auto* colors = river->AddComponent<AnimateVertexColors>();
        colors->SetMesh(holder);
        colors->SetAnimationLength(1000);
        colors->SetAnimateOnStart(true);

        StepFrames(10);  // started, and every list and table at its working size
    }

    std::unique_ptr<engine::Material> material;
    // Not a component, so StepFrames does not advance it and the test has to call Update itself.
    SmoothFloat smooth{0, 100, 2, false};
};

TEST_F(TweenFrameTest, SteadyFramesAllocateNothingInGameOrRealTime) {
    // The first pass runs in game time; the second freezes it, leaving just the real-time work to
    // advance.
    for (float scale : {1.0f, 0.0f}) {
        engine::Time::SetTimeScale(scale);
        // A new counter for each pass, made after the time scale is set and in scope until the
        // check, so it covers the 50 frames and the two passes do not mix.
        veyran::testing::AllocationCounter counter;
        for (int frame = 0; frame < 50; ++frame) {
            smooth.Update();
            StepFrames(1);
        }
        // The expected count is exactly zero: one small allocation per frame would show up as 50.
        EXPECT_EQ(counter.count(), 0) << "time scale " << scale;
    }
    // Guards against a hollow success in which nothing allocated because nothing moved.
    EXPECT_GT(smooth.current(), 0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
