/*
 * Runs the UIAnimations tweens as coroutines and checks what they write to their targets and when
 * they call back. A table lists the kinds of tween, each with a function that starts it and one
 * that reads its result as a number from 0 to 1, so the same timing tests apply to all of them. A
 * tween takes its first step inside RunCoroutine, so a value is there before the next frame is
 * stepped. Separate tests cover overshooting curves, the offset of MoveFadeScale, frozen time and
 * missing targets.
 */
#include "foundation/utility/ui_animations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/curve.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/utility/coroutine_runner.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::CoroutineRunner;
using Corvo::Common::Utility::UIAnimations;
using engine::AnimationCurve;
using engine::Vector3;
using veyran::testing::RuntimeTest;

// A power of two, so four frames add up to exactly 1 and the last write falls on a known frame.
constexpr float kQuarter = 0.25f;

// One element with every kind of target a tween writes.
class UIAnimationsTest : public RuntimeTest {
public:
    void SetUp() override {
        StepFrames(1, kQuarter);  // the first step of a tween reads the last frame's time
        element = engine::GameObject::Create("Element");
        group = element->AddComponent<engine::CanvasGroup>();
        image = element->AddComponent<engine::Image>();
        // The channels all differ, so a fade that touched more than alpha, or mixed channels up,
        // would be noticed.
        image->SetColor({0.2f, 0.4f, 0.6f, 1});
        sprite = element->AddComponent<engine::SpriteRenderer>();
        sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
        rect = element->AddComponent<engine::RectTransform>();
    }
    UIAnimations::Callback Count() {
        // The callback holds a pointer to the fixture and adds to its counter, so it is valid only
        // while the test runs.
        return [this] { ++callbacks; };
    }

    engine::GameObject* element = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* image = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::RectTransform* rect = nullptr;
    int callbacks = 0;
};

// Each tween from 0 to 1 of its value, read back as one number.
struct TweenCase {
    const char* name;
    // Takes the fixture as an argument because the table is built before any fixture exists; the
    // lambdas can therefore capture nothing.
    std::function<engine::Routine(UIAnimationsTest&, AnimationCurve, float speed, UIAnimations::Callback)>
        start;
    // Reads a single channel or axis that the tween takes from 0 to 1, which makes the expected
    // numbers the same for each kind.
    std::function<float(const UIAnimationsTest&)> read;
};
using veyran::testing::PrintTo;

class UIAnimationsKindTest : public UIAnimationsTest, public ::testing::WithParamInterface<TweenCase> {
protected:
    // Runs the first step before returning, so a test may call Read() straight away.
    engine::RoutineHandle Start(AnimationCurve curve, float speed) {
        return CoroutineRunner::RunCoroutine(GetParam().start(*this, std::move(curve), speed, Count()));
    }
    float Read() const { return GetParam().read(*this); }
};

// The functions cast nothing and name the fixture's members directly, so the type of the target
// picks the Fade overload.
const TweenCase kKinds[] = {
    {"FadeCanvasGroup",
     [](UIAnimationsTest& t, AnimationCurve c, float s, UIAnimations::Callback cb) {
         return UIAnimations::Fade(t.group, std::move(c), 0, 1, s, false, std::move(cb));
     },
     [](const UIAnimationsTest& t) { return t.group->alpha(); }},
    {"FadeImage",
     [](UIAnimationsTest& t, AnimationCurve c, float s, UIAnimations::Callback cb) {
         return UIAnimations::Fade(t.image, std::move(c), 0, 1, s, std::move(cb));
     },
     [](const UIAnimationsTest& t) { return t.image->color().a; }},
    {"FadeSprite",
     [](UIAnimationsTest& t, AnimationCurve c, float s, UIAnimations::Callback cb) {
         return UIAnimations::Fade(t.sprite, std::move(c), 0, 1, s, std::move(cb));
     },
     [](const UIAnimationsTest& t) { return t.sprite->color().a; }},
    {"MoveFadeScale",
     [](UIAnimationsTest& t, AnimationCurve c, float s, UIAnimations::Callback cb) {
         // The offset is zero here because only the scale is read; another test covers the
         // movement.
         return UIAnimations::MoveFadeScale(t.group, t.rect, std::move(c), 0, 1, {0, 0}, {0, 0, 0}, {1, 1, 1},
                                            s, std::move(cb));
     },
     [](const UIAnimationsTest& t) { return t.element->transform().localScale().x; }},
    {"Scale",
     [](UIAnimationsTest& t, AnimationCurve c, float s, UIAnimations::Callback cb) {
         return UIAnimations::Scale(t.element, std::move(c), {0, 0, 0}, {1, 1, 1}, s, false, std::move(cb));
     },
     [](const UIAnimationsTest& t) { return t.element->transform().localScale().y; }},
    {"Move",
     [](UIAnimationsTest& t, AnimationCurve c, float s, UIAnimations::Callback cb) {
         return UIAnimations::Move(t.element, std::move(c), {0, 0, 0}, {0, 0, 1}, s, std::move(cb));
     },
     [](const UIAnimationsTest& t) { return t.element->transform().localPosition().z; }},
    {"LerpColor",
     [](UIAnimationsTest& t, AnimationCurve c, float s, UIAnimations::Callback cb) {
         return UIAnimations::LerpColor(t.image, std::move(c), {0, 0, 0, 0}, {1, 1, 1, 1}, s, std::move(cb));
     },
     [](const UIAnimationsTest& t) { return t.image->color().g; }},
};

TEST_P(UIAnimationsKindTest, WritesEachFrameAndCallsBackOneFrameAfterTheLastWrite) {
    Start(AnimationCurve::Linear(0, 0, 1, 1), 1);  // four quarter-second frames
    // No frame has been stepped since Start. The value comes from the first step, which used the
    // quarter second of the frame run in SetUp.
    EXPECT_FLOAT_EQ(Read(), 0.25f);
    StepFrames(2, kQuarter);
    EXPECT_FLOAT_EQ(Read(), 0.75f);
    StepFrames(1, kQuarter);
    EXPECT_FLOAT_EQ(Read(), 1);
    // The end value is already written, but the callback waits one more frame, so that the final
    // state can be shown before other code reacts to it.
    EXPECT_EQ(callbacks, 0);
    StepFrames(1, kQuarter);
    EXPECT_EQ(callbacks, 1);
    StepFrames(3, kQuarter);
    // Further frames show that the callback is not repeated.
    EXPECT_EQ(callbacks, 1);
}

TEST_P(UIAnimationsKindTest, SpeedZeroNeverEndsAndALargeOneWritesTheEndOnce) {
    Start(AnimationCurve::Linear(0, 0, 1, 1), 0);
    StepFrames(20, kQuarter);
    // Without progress the tween keeps writing the curve's start, and twenty frames bring it no
    // nearer to its end.
    EXPECT_FLOAT_EQ(Read(), 0);
    EXPECT_EQ(callbacks, 0);

    Start(AnimationCurve::Linear(0, 0, 1, 1), 1000);
    // A quarter second at speed 1000 is 250 passes, cut to the end of the curve. This must be read
    // before another frame, because the speed 0 tween is still running on the same target and goes
    // on writing 0.
    EXPECT_FLOAT_EQ(Read(), 1);  // the curve's end value, written once
    StepFrames(1, kQuarter);
    EXPECT_EQ(callbacks, 1);
}

TEST_P(UIAnimationsKindTest, StoppingLeavesTheValueAndSkipsTheCallback) {
    engine::RoutineHandle tween = Start(AnimationCurve::Linear(0, 0, 1, 1), 1);
    StepFrames(1, kQuarter);
    CoroutineRunner::StopCoroutine(tween);
    // Far more frames than the two writes and the callback that were left, so a tween that had not
    // really stopped would be caught.
    StepFrames(8, kQuarter);
    EXPECT_FLOAT_EQ(Read(), 0.5f);
    EXPECT_EQ(callbacks, 0);
}

TEST_P(UIAnimationsKindTest, NegativeSpeedIsReportedAndEndsAtOnce) {
    Start(AnimationCurve::Linear(0, 0, 1, 1), -2);
    // A negative speed would move away from the end and never finish, so the first step writes the
    // end value instead.
    EXPECT_FLOAT_EQ(Read(), 1);
    StepFrames(1, kQuarter);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the speed -2 is negative; the tween ends at once"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UIAnimationsKindTest, ::testing::ValuesIn(kKinds),
                         veyran::testing::CaseName());

TEST_F(UIAnimationsTest, AlphasFollowAnOvershootingCurveAndPositionsScalesAndColoursClampIt) {
    AnimationCurve overshoot = AnimationCurve::Linear(0, 0, 1, 2);  // e = 1 at t = 0.5, 2 at the end
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(group, overshoot, 0, 0.4f, 1, false, {}));
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(image, overshoot, 0, 0.4f, 1, {}));
    CoroutineRunner::RunCoroutine(
        UIAnimations::Scale(element, overshoot, {1, 1, 1}, {3, 3, 3}, 1, false, {}));
    StepFrames(3, kQuarter);
    // The curve ends at 2, so alpha goes past its target: 0.4 * 2 = 0.8. The same factor would
    // take the scale to 1 + 2 * 2 = 5, but it is held at its end value of 3.
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
    EXPECT_FLOAT_EQ(image->color().r, 0.2f);  // the colour of the first step is kept
    EXPECT_FLOAT_EQ(image->color().b, 0.6f);
    EXPECT_EQ(element->transform().localScale(), Vector3(3, 3, 3));
}

TEST_F(UIAnimationsTest, MoveFadeScaleArrivesFromTheOffsetOntoTheRestingPosition) {
    rect->SetAnchoredPosition({40, 30});
    CoroutineRunner::RunCoroutine(UIAnimations::MoveFadeScale(group, rect, AnimationCurve::Linear(0, 0, 1, 1),
                                                              0, 1, {0, -10}, {0.5f, 0.5f, 0.5f}, {1, 1, 1},
                                                              1, Count()));
    // The tween starts displaced by the offset and closes in on the position the element had at
    // the start. After a quarter of the way, 0.75 of -10 is left, which gives 30 - 7.5.
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(40, 30 - 7.5f));
    StepFrames(3, kQuarter);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(40, 30));
    EXPECT_EQ(element->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

TEST_F(UIAnimationsTest, GameTimeTweensWaitOutAFreezeAndRealTimeOnesDoNot) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    other->SetAlpha(0);
    engine::Time::SetTimeScale(0);
    // A tween's first step uses the last frame's time, so one frame must run frozen before the
    // tweens start; otherwise the game-time fade would begin with a quarter second.
    StepFrames(1, kQuarter);
    CoroutineRunner::RunCoroutine(
        UIAnimations::Fade(group, AnimationCurve::Linear(0, 0, 1, 1), 0, 1, 1, false, {}));
    CoroutineRunner::RunCoroutine(
        UIAnimations::Fade(other, AnimationCurve::Linear(0, 0, 1, 1), 0, 1, 1, true, {}));
    StepFrames(1, kQuarter);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    // The real-time fade has taken two steps, one when it was started and one in the frame after,
    // while the other has been held at 0.
    EXPECT_FLOAT_EQ(other->alpha(), 0.5f);
    engine::Time::SetTimeScale(1);
    StepFrames(1, kQuarter);
    // The game-time fade picks up from 0 once time runs again, so the frozen frames are not made
    // up for.
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
}

TEST_F(UIAnimationsTest, MissingOrVanishingTargetsEndTheTweenWithoutItsCallback) {
    // The cast is required: a plain null would fit the canvas group, image and sprite versions
    // alike.
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(static_cast<engine::CanvasGroup*>(nullptr),
                                                     AnimationCurve::Linear(0, 0, 1, 1), 0, 1, 1, false,
                                                     Count()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UIAnimations.Fade: the target is missing"));

    engine::RoutineHandle tween = CoroutineRunner::RunCoroutine(
        UIAnimations::Move(element, AnimationCurve::Linear(0, 0, 1, 1), {0, 0, 0}, {1, 1, 1}, 1, Count()));
    // The tween has written once by now, so this checks that it looks for its target again on
    // later steps and does not rely on the first check.
    engine::Destroy(element);
    // Six frames are enough for the remaining writes and the callback, so a count of 0 means that
    // the callback was dropped and is not merely late.
    StepFrames(6, kQuarter);
    EXPECT_FALSE(runtime->routines().IsRunning(tween));
    EXPECT_EQ(callbacks, 0);
}

TEST_F(UIAnimationsTest, CurveWithoutKeysIsReportedAndHoldsTheStart) {
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(group, AnimationCurve(), 0.3f, 1, 1, false, Count()));
    StepFrames(5, kQuarter);
    // A curve without keys counts as 0, which leaves the value at its start of 0.3. The tween
    // still lasts its full time and calls back once, so code waiting for it is not left hanging.
    EXPECT_FLOAT_EQ(group->alpha(), 0.3f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UIAnimations.Fade: the curve has no keys"));
}

}  // namespace
