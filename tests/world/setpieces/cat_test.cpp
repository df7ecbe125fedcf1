/*
 * Sends a cat hopping along a row of points and checks its timing, height, animator triggers and
 * the game events it sends. MakeCat() turns compact vectors into point objects and sets up the
 * component, while two recorders count the move-on and finish triggers. The current point index is
 * the key to most timing checks: it names the point the cat is heading for, and at a stop point it
 * stays on that point until a player comes close. StepUntil() turns such state changes into frame
 * counts, which are compared with seconds through kFrame.
 */
#include "world/setpieces/cat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "world/movers/movers_world.h"

namespace {

using engine::LogLevel;
using engine::Vector3;
using veyran::testing::GameEventRecorder;

class CatTest : public movers_test::MoversWorld {
protected:
    engine::GameObject* Point(const Vector3& at) {
        engine::GameObject* object = engine::GameObject::Create("Cat Point");
        object->transform().SetPosition(at);
        return object;
    }

    // A cat at the first of `points` (each {x, height, stop}), hopping at `speed` hop lengths a
    // second on a jump curve that rises linearly to 1 at the middle and falls back.
    Cat* MakeCat(const std::vector<Vector3>& points, float speed = 4) {
        // The list must not be empty, since the cat is placed at the first point; the test for a
        // cat without points therefore builds its own.
        engine::GameObject* object = engine::GameObject::Create("Cat");
        object->transform().SetPosition({points.front().x, 0, 0});
        animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(engine::Assets::Create<engine::AnimatorController>("Cat"));
        auto* cat = object->AddComponent<Cat>();
        std::vector<CatPoint> list;
        // The third component only marks a stop point: any value but zero makes it one. It is not
        // a position, and every point lies at z = 0.
        for (const Vector3& p : points) list.push_back({Point({p.x, 0, 0}), p.y, p.z != 0});
        cat->SetCatPoints(std::move(list));
        cat->SetSpeed(speed);
        cat->SetAnimator(animator);
        cat->SetJumpCurve(engine::AnimationCurve({{0, 0, 2, 2}, {0.5f, 1, 0, 0}, {1, 0, -2, -2}}));
        cat->SetTriggersOnMoveAfterStop({moveOn.Send()});
        cat->SetTriggersOnFinish({finish.Send()});
        return cat;
    }

    // Steps until `done`, at most `limit` frames; the frames stepped.
    template <class F>
    int StepUntil(F done, int limit = 1000) {
        int frames = 0;
        // The condition is tested before each step, so one that already holds gives 0 frames, and
        // the limit ends the loop if it never comes true.
        while (!done() && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }

    engine::Animator* animator = nullptr;
    GameEventRecorder moveOn{"Cat Moves On"};
    GameEventRecorder finish{"Cat Finished"};
};

struct StopCase {
    const char* name;
    // Zero can stand for the default here because no case needs a real distance of zero.
    float distance;  // authored distance from the player; 0: the default
    float close;     // a player this far from the stop point sets it off
    float far;       // and one this far does not
};

class CatStopTest : public CatTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CatStopTest, HoldsAtAStopPointUntilAPlayerComesCloseThenHopsOnAndFinishesOnce) {
    const StopCase& stop = GetParam();
    Cat* cat = MakeCat({{0, 0, 0}, {4, 1, 1}, {8, 1, 0}});
    if (stop.distance > 0) cat->SetDistanceFromPlayer(stop.distance);
    // The player shares the stop point's x, so its z is exactly its distance from that point.
    engine::GameObject* player = Walker({4, 0, stop.far}, true);
    StepSeconds(5);
    EXPECT_EQ(cat->currentPointIndex(), 1) << "held at the stop point";
    EXPECT_NEAR(cat->transform().position().x, 4, 1e-3f);
    EXPECT_NEAR(cat->transform().position().y, 0, 1e-3f) << "landed";
    EXPECT_TRUE(moveOn.empty());

    player->transform().SetPosition({4, 0, stop.close});
    // A single frame is enough: the player's distance is noticed, the triggers are sent and the
    // index moves on in the same step.
    StepFrames(1);
    EXPECT_EQ(moveOn.count(), 1u);
    EXPECT_EQ(cat->currentPointIndex(), 2);
    StepSeconds(5);
    EXPECT_NEAR(cat->transform().position().x, 8, 1e-3f);
    EXPECT_TRUE(cat->finished());
    EXPECT_EQ(finish.count(), 1u) << "the finish triggers run once, however long it sits at the last point";
    EXPECT_EQ(moveOn.count(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, CatStopTest,
                         ::testing::Values(StopCase{"DefaultFiveMetres", 0, 4.9f, 5.1f},
                                           StopCase{"AuthoredTwoMetres", 2, 1.9f, 2.5f}),
                         veyran::testing::CaseName());

// No player is created at all, so a cat that waited for one would never finish.
TEST_F(CatTest, APointThatIsNotAStopPointIsLeftWithNoPlayerNearAndNoMoveOnTriggers) {
    Cat* cat = MakeCat({{0, 0, 0}, {4, 1, 0}, {8, 1, 0}});
    StepSeconds(5);
    EXPECT_TRUE(cat->finished());
    EXPECT_TRUE(moveOn.empty());
    EXPECT_EQ(finish.count(), 1u);
}

struct PauseCase {
    const char* name;
    // A negative number marks the default because zero is a real setting, used by the hop test to
    // remove the rest altogether.
    float pauseTime;  // authored; negative: the default
    float expected;   // seconds of rest at each point
};

class CatPauseTest : public CatTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(CatPauseTest, RestsItsPauseTimeAtEveryPointBeforeItHopsOn) {
    Cat* cat = MakeCat({{0, 0, 0}, {4, 1, 0}, {8, 1, 0}}, 10);
    if (GetParam().pauseTime >= 0) cat->SetPauseTime(GetParam().pauseTime);
    for (int point = 1; point <= 2; ++point) {
        // At a point that is not a stop point the index moves on as the cat lands, so index 2
        // means that the rest at point 1 has begun.
        StepUntil([&] { return cat->currentPointIndex() == point; });
        // Cleared so that the check below can only see the Jump set by the coming hop, not one
        // left from before.
        animator->ResetTrigger("Jump");
        const int rest = StepUntil([&] { return cat->currentTime() > 0; });
        EXPECT_NEAR(rest * kFrame, GetParam().expected, 2 * kFrame + 1e-3f) << "at point " << point - 1;
        EXPECT_TRUE(animator->GetTrigger("Jump")) << "the hop off sets Jump";
    }
}

INSTANTIATE_TEST_SUITE_P(Pauses, CatPauseTest,
                         ::testing::Values(PauseCase{"Default", -1, 0.25f}, PauseCase{"OneSecond", 1, 1}),
                         veyran::testing::CaseName());

TEST_F(CatTest, AHopTakesItsLengthPlusHeightOverTheSpeedAndRisesAlongTheJumpCurve) {
    // 4 m and 1 m up at 2.5 per second: two seconds of hop; 1 m and 0 up: 0.4 s.
    Cat* cat = MakeCat({{0, 0, 0}, {4, 1, 0}, {5, 0, 0}}, 2.5f);
    // With no rest, the frames counted from one index change to the next are hop time alone.
    cat->SetPauseTime(0);
    StepUntil([&] { return cat->currentPointIndex() == 1; });
    float top = 0;
    animator->ResetTrigger("Land");
    const int hop = StepUntil([&] {
        // The condition doubles as a probe: it runs before every step and so samples the height
        // throughout the hop.
        top = std::max(top, cat->transform().position().y);
        return cat->currentPointIndex() == 2;
    });
    // The hop counts as landed at the fraction kLandedTime of its full length, so the index
    // changes after that share of the 2 s.
    EXPECT_NEAR(hop * kFrame, 2 * Cat::kLandedTime, 2 * kFrame);
    EXPECT_NEAR(top, 1, 0.05f) << "the curve's top times the point's jump height";
    EXPECT_TRUE(animator->GetTrigger("Land"));
    EXPECT_GT(glm::dot(cat->transform().forward(), Vector3{1, 0, 0}), 0.99f) << "faces along the hop";

    const int shortHop = StepUntil([&] { return cat->finished(); });
    EXPECT_NEAR(shortHop * kFrame, 0.4f * Cat::kLandedTime, 2 * kFrame);
}

// Only the jump curve comes from the cat; the points are made here. Halfway from the origin to (0,
// 0, 4) gives z = 2, and the curve's 1 times the target's height of 2 gives y = 2. The height is
// that of the point hopped to, not the one left.
TEST_F(CatTest, GetPointReadsAMissingPointAsTheOrigin) {
    Cat* cat = MakeCat({{2, 0, 0}, {6, 0, 0}});
    const CatPoint gone{};
    const CatPoint high{Point({0, 0, 4}), 2, false};
    EXPECT_NEAR(glm::distance(cat->GetPoint(gone, high, 0.5f), Vector3{0, 1 * 2, 2}), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(cat->GetPoint(high, gone, 2), Vector3{0, 0, 0}), 0, 1e-5f)
        << "t clamped to the end; the missing point has no height";
}

TEST_F(CatTest, AHopOfNoLengthIsToldOnceAndTheCatStillGetsToItsFinish) {
    // The first two points coincide and the second has no height, so the hop's size is 0 + 0 and
    // gives no usable duration. The next hop, 3 m at speed 4, takes at most 0.75 s and fits easily
    // into the 4 s.
    Cat* cat = MakeCat({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}});
    StepSeconds(4);
    EXPECT_TRUE(cat->finished());
    EXPECT_NEAR(cat->transform().position().x, 3, 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no length"), 1);
    EXPECT_EQ(finish.count(), 1u);
}

TEST_F(CatTest, ACatWithNoPointsSaysSoOnceAndStaysPut) {
    engine::GameObject* object = engine::GameObject::Create("Lonely Cat");
    object->transform().SetPosition({1, 2, 3});
    object->AddComponent<Cat>();
    StepSeconds(1);
    // One second covers many frames, so a message repeated every frame would fail the count.
    EXPECT_EQ(log.Count(LogLevel::Error, "has no cat points"), 1);
    EXPECT_EQ(object->transform().position(), (Vector3{1, 2, 3}));
}

}  // namespace
