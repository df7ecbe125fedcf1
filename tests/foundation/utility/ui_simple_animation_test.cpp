/*
 * Steps a UI animation frame by frame and reads back what it did to its elements: local x, timers
 * and canvas group alpha. Make sets a linear curve, so x moves by ten times the part of the pass
 * that is over, and settings changed between Make and the first step still count for the start. A
 * timer runs from minus the delay up to 1, in passes rather than seconds. Delays are drawn from
 * the engine's shared generator, so tests that depend on the draw seed it first.
 */
#include "foundation/utility/ui_simple_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::UISimpleAnimation;
using engine::AnimationCurve;
using engine::Vector3;
using veyran::testing::RuntimeTest;

// A quarter is exact in binary, so four such frames add up to exactly one second.
constexpr float kQuarter = 0.25f;

// A panel animating its elements: x rises by 10 over a pass of one second.
class UISimpleAnimationTest : public RuntimeTest {
protected:
    // Each call replaces panel and elements, so X reads the elements of the latest animation while
    // an earlier one stays in the scene. The delay is a range in passes, and equal bounds fix it.
    // Elements are not parented to the panel, so they outlive it.
    UISimpleAnimation* Make(int count, engine::Vector2 delay = {0, 0}) {
        panel = engine::GameObject::Create("Panel");
        elements.clear();
        std::vector<engine::RectTransform*> rects;
        for (int i = 0; i < count; ++i) {
            auto* element = engine::GameObject::Create("Element");
            element->transform().SetLocalPosition({0, static_cast<float>(i), 0});
            elements.push_back(element);
            rects.push_back(element->AddComponent<engine::RectTransform>());
        }
        auto* animation = panel->AddComponent<UISimpleAnimation>();
        animation->SetItems(rects);
        animation->SetStartDelay(delay);
        animation->SetPlayOnStart(true);
        animation->SetPositionCurves(AnimationCurve::Linear(0, 0, 1, 10), AnimationCurve::Constant(0, 1, 0),
                                     AnimationCurve::Constant(0, 1, 0));
        return animation;
    }
    float X(int i) const { return elements[i]->transform().localPosition().x; }

    // A seed under which the first of two delays drawn from [0, 1] is longer (or shorter) than the
    // second, so a test can have the last element start late or early.
    static uint32_t SeedWhereLastDelayIs(bool longer) {
        // A gap above 0.3 comes up for about one seed in four, so the search is short. It uses up
        // draws itself, so the caller has to seed again with the result before the animation
        // starts.
        for (uint32_t seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            float first = engine::Random::Range(0.0f, 1.0f);
            float second = engine::Random::Range(0.0f, 1.0f);
            if (longer ? second > first + 0.3f : second + 0.3f < first) return seed;
        }
    }

    engine::GameObject* panel = nullptr;
    std::vector<engine::GameObject*> elements;
};

TEST_F(UISimpleAnimationTest, DelayInPassesHoldsEachElementBeforeItsPass) {
    UISimpleAnimation* animation = Make(2, {0.5f, 0.5f});
    animation->SetLength(2);  // half a pass of two seconds: one second of delay
    StepFrames(4, kQuarter);
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_FLOAT_EQ(X(1), 0);
    // Half a second into a two-second pass is a timer of 0.25, and 10 * 0.25 is 2.5.
    StepFrames(2, kQuarter);
    EXPECT_FLOAT_EQ(X(0), 2.5f);
    EXPECT_FLOAT_EQ(X(1), 2.5f);
}

TEST_F(UISimpleAnimationTest, EndsWithItsLastElementWhetherOrNotTheOthersHaveFinished) {
    engine::Random::Seed(SeedWhereLastDelayIs(true));
    UISimpleAnimation* late = Make(2, {0, 1});
    do StepFrames(1);
    while (late->timers()[0] < 1);
    // When the first timer reaches 1 the second is about 0.3 or more behind; three frames of 0.02
    // s close only 0.06 of that.
    StepFrames(3);
    ASSERT_LT(late->timers()[1], 1);
    EXPECT_TRUE(late->playing());
    EXPECT_GT(late->timers()[0], 1);  // sampled on with a timer beyond its pass
    EXPECT_FLOAT_EQ(X(0), 10);
    StepSeconds(1);
    EXPECT_FALSE(late->playing());

    engine::Random::Seed(SeedWhereLastDelayIs(false));
    UISimpleAnimation* early = Make(2, {0, 1});
    early->SetDestroyObjectAtEnd(true);
    // The raw pointer would dangle once the object is destroyed; the Ref turns false instead,
    // which also ends the loop.
    engine::Ref<UISimpleAnimation> held = early;
    do StepFrames(1);
    while (held && held->timers()[1] < 1);
    EXPECT_FALSE(held);  // it ended, and destroyed its object, in the frame its last element finished
    float stopped = X(0);
    EXPECT_LT(stopped, 10);  // stopped where it was
    StepFrames(2);
    EXPECT_FLOAT_EQ(X(0), stopped);
}

TEST_F(UISimpleAnimationTest, OneSecondPassOfShortFramesEndsOnItsLastFrame) {
    UISimpleAnimation* animation = Make(1);
    StepFrames(49);
    EXPECT_TRUE(animation->playing());
    StepFrames(1);  // fifty 0.02 s frames add up to just under 1 s
    // A bare comparison of the summed time with 1 would still be playing here and need a
    // fifty-first frame.
    EXPECT_FALSE(animation->playing());
    EXPECT_NEAR(X(0), 10, 1e-4);
}

TEST_F(UISimpleAnimationTest, LoopingRedrawsADelayForEachPass) {
    engine::Random::Seed(7);
    UISimpleAnimation* animation = Make(1, {0.25f, 0.75f});
    animation->SetLoop(true);
    // A delay and its pass take 1.25 to 1.75 s together, so five seconds hold at least two full
    // rounds. A timer starts at minus the delay, hence the lower bound of -0.75.
    StepSeconds(5);
    EXPECT_TRUE(animation->playing());
    float timer = animation->timers()[0];
    EXPECT_GE(timer, -0.75f);
    EXPECT_LT(timer, 1);
}

TEST_F(UISimpleAnimationTest, SelfSpaceTurnsTheOffsetByTheElementAndWorldSpaceTakesItAsThePosition) {
    Make(1);
    elements[0]->transform().SetLocalPosition({1, 1, 0});
    elements[0]->transform().SetLocalEulerAngles({0, 0, 90});
    elements[0]->transform().SetLocalScale({2, 2, 2});
    StepFrames(1, kQuarter);  // x offset 2.5, turned onto y and doubled
    Vector3 position = elements[0]->transform().localPosition();
    EXPECT_NEAR(position.x, 1, 1e-4);
    // The absolute value accepts a turn to either side of y; 2.5 times the scale of 2 gives 5.
    EXPECT_NEAR(std::abs(position.y - 1), 5, 1e-4);

    UISimpleAnimation* world = Make(1);
    world->SetSpace(engine::Space::World);
    // World space discards this position: the constant y and z curves put 0 where 7 stood.
    elements[0]->transform().SetLocalPosition({7, 7, 7});
    StepFrames(1, kQuarter);
    EXPECT_EQ(elements[0]->transform().localPosition(), Vector3(2.5f, 0, 0));
}

TEST_F(UISimpleAnimationTest, AlphaGoesThroughACanvasGroupAddedWhereMissing) {
    UISimpleAnimation* animation = Make(2);
    auto* own = elements[1]->AddComponent<engine::CanvasGroup>();
    animation->SetAnimateAlpha(true);
    animation->SetPlayOnStart(false);
    animation->SetAlphaStartEnd(AnimationCurve::Linear(0, 0.2f, 1, 1));
    StepFrames(1, kQuarter);
    auto* added = elements[0]->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(own->alpha(), 0.2f);
    animation->Play();
    StepFrames(2, kQuarter);
    EXPECT_FLOAT_EQ(added->alpha(), 0.6f);
    EXPECT_FLOAT_EQ(own->alpha(), 0.6f);
}

// Set on a running animation, the alpha switch and a new element list take effect at once: each new
// element starts its pass from where it stands, through a canvas group of its own.
TEST_F(UISimpleAnimationTest, AlphaAndElementsGivenWhileRunningTakeEffectAtOnce) {
    UISimpleAnimation* animation = Make(1);
    animation->SetAlphaStartEnd(AnimationCurve::Linear(0, 0.2f, 1, 1));
    StepFrames(1, kQuarter);
    animation->SetAnimateAlpha(true);
    StepFrames(1, kQuarter);
    auto* first = elements[0]->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->alpha(), 0.6f);

    std::vector<engine::RectTransform*> rects;
    std::vector<engine::GameObject*> fresh;
    for (float y : {5.0f, 6.0f, 7.0f}) {
        fresh.push_back(engine::GameObject::Create("Late Element"));
        fresh.back()->transform().SetLocalPosition({1, y, 0});
        rects.push_back(fresh.back()->AddComponent<engine::RectTransform>());
    }
    animation->SetItems(rects);
    EXPECT_EQ(animation->timers().size(), 3u);
    // From a start x of 1, a quarter pass adds 2.5; alpha is 0.2 + 0.8 * 0.25 = 0.4. A timer
    // carried over from the old element would be at 0.75 now and give 8.5 and 0.8.
    StepFrames(1, kQuarter);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(fresh[i]->transform().localPosition().x, 3.5f) << i;
        EXPECT_FLOAT_EQ(fresh[i]->transform().localPosition().y, 5.0f + i) << i;
        const auto* group = fresh[i]->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr) << i;
        EXPECT_FLOAT_EQ(group->alpha(), 0.4f) << i;
    }

    animation->SetItems({});
    StepFrames(1, kQuarter);
    EXPECT_FALSE(animation->playing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "it has no elements to animate; it stops."), 1);
}

TEST_F(UISimpleAnimationTest, GameTimeStopsWhenFrozenAndRealTimeDoesNot) {
    UISimpleAnimation* game = Make(1);
    engine::Time::SetTimeScale(0);
    StepFrames(2, kQuarter);
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_TRUE(game->playing());

    // The time scale is still 0 here, so an x of 5 can come only from unscaled time: two quarters
    // of a pass.
    UISimpleAnimation* real = Make(1);
    real->SetUnscaledTime(true);
    StepFrames(2, kQuarter);
    EXPECT_FLOAT_EQ(X(0), 5);
}

TEST_F(UISimpleAnimationTest, BadSettingsAreReportedNotFollowed) {
    UISimpleAnimation* empty = Make(0);
    StepFrames(2);
    EXPECT_FALSE(empty->playing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "it has no elements to animate"), 1);

    UISimpleAnimation* instant = Make(1, {0.5f, 0.5f});
    instant->SetLength(0);
    // With no game time passing, the end has to come from the length alone: a length of 0 puts the
    // element at the end of its curve in the first frame, whatever the delay.
    engine::Time::SetTimeScale(0);
    StepFrames(1);
    EXPECT_FALSE(instant->playing());
    EXPECT_FLOAT_EQ(X(0), 10);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the length 0 is not positive"));
}

}  // namespace
