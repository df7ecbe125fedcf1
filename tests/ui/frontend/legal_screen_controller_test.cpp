#include "ui/frontend/legal_screen_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "front_end_world.h"
#include "support/printers.h"

namespace {

using engine::LogLevel;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

class LegalScreenControllerTest : public ui_test::FrontEndWorld {
protected:
    LegalScreenController* Legal(const std::vector<float>& lengths, float fadeLength = 0.25f) {
        std::vector<LegalScreenController::LegalScreen> screens;
        for (size_t i = 0; i < lengths.size(); ++i) {
            auto* group = engine::GameObject::Create("Screen" + std::to_string(i + 1))
                              ->AddComponent<engine::CanvasGroup>();
            groups.push_back(group);
            LegalScreenController::LegalScreen screen;
            screen.canvasGroup = group;
            screen.length = lengths[i];
            screen._fadeLength = fadeLength;
            screens.push_back(screen);
        }
        engine::CreationBatch batch(world());
        legal = engine::GameObject::Create("Legal")->AddComponent<LegalScreenController>();
        legal->SetLegalScreens(std::move(screens));
        return legal;
    }
    float Alpha(size_t screen) const { return groups[screen]->alpha(); }

    std::vector<engine::CanvasGroup*> groups;
    LegalScreenController* legal = nullptr;
};

struct TimingCase {
    const char* name;
    float firstLength;
    float fadeLength;
};

class LegalTimingTest : public LegalScreenControllerTest, public ::testing::WithParamInterface<TimingCase> {};

// Each screen stays hidden for one fade length while the one before fades out, fades in over the
// next, and is current for its length; the main menu follows half a second after the last.
TEST_P(LegalTimingTest, ScreensShowInOrderForTheirLengthsWithCrossFadesThenTheMainMenuLoads) {
    const TimingCase c = GetParam();
    const float tolerance = kFrame * 1.5f;
    Legal({c.firstLength, 1.0f}, c.fadeLength);
    StepFrames(1);
    EXPECT_EQ(fadesFromBlack, 1);
    EXPECT_EQ(Alpha(0), 0);
    EXPECT_EQ(Alpha(1), 0);

    EXPECT_NEAR(TimeWhen([&] { return Alpha(0) > 0; }, 3), c.fadeLength, tolerance);
    EXPECT_NEAR(TimeWhen([&] { return Alpha(0) == 1; }, 3), 2 * c.fadeLength, tolerance);
    EXPECT_EQ(Alpha(1), 0);

    // Current from the first frame; the timer is read before it counts down, so the change comes a
    // frame after it runs out (two when the sum of frames falls a hair short).
    const float second = TimeWhen([&] { return legal->legalScreenIndex() == 1; }, 5);
    EXPECT_NEAR(second - kFrame, c.firstLength, kFrame * 2.5f);
    EXPECT_NEAR(legal->timer(), 1.0f, tolerance);
    // The first fades out fully before the second shows at all.
    const float firstGone = TimeWhen([&] { return Alpha(0) == 0; }, 3);
    EXPECT_NEAR(firstGone - second, c.fadeLength, tolerance);
    EXPECT_LE(Alpha(1), kFrame / c.fadeLength * 1.01f);  // at most one frame of fading in
    EXPECT_NEAR(TimeWhen([&] { return Alpha(1) == 1; }, 3) - second, 2 * c.fadeLength, tolerance);

    const float last = TimeWhen([&] { return legal->done(); }, 3);
    EXPECT_NEAR(last - second, 1.0f, kFrame * 2.5f);
    EXPECT_FALSE(Loaded("MainMenu"));
    const float menu = TimeWhen([] { return Loaded("MainMenu"); }, 3);
    EXPECT_NEAR(menu - last, 0.5f, kFrame * 2.5f);
    EXPECT_NEAR(fadeToBlackAt - last, 0.25f, tolerance);
    EXPECT_EQ(Alpha(1), 0);  // past the end every screen fades out

    StepSeconds(2);
    EXPECT_TRUE(Loaded("Overworld"));
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(fadesToBlack, 1);  // done: no second change
    EXPECT_EQ(legal->legalScreenIndex(), 2);
    legal->NextAction();
    EXPECT_EQ(legal->legalScreenIndex(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, LegalTimingTest,
                         ::testing::Values(TimingCase{"TwoSecondsDefaultFade", 2, 0.25f},
                                           TimingCase{"ThreeSecondsHalfSecondFade", 3, 0.5f}),
                         CaseName());

// Screen time is game time: a frozen game holds the screen (the fades too); the way out is real time.
TEST_F(LegalScreenControllerTest, AFrozenGameHoldsTheCurrentScreen) {
    Legal({1.0f});
    StepSeconds(0.6f);
    engine::Time::SetTimeScale(0);
    StepSeconds(3);
    EXPECT_EQ(legal->legalScreenIndex(), 0);
    EXPECT_EQ(Alpha(0), 1);
    engine::Time::SetTimeScale(1);
    EXPECT_GE(TimeWhen([] { return Loaded("MainMenu"); }, 2), 0);
}

TEST_F(LegalScreenControllerTest, AnEmptyListIsLoggedAndTheMainMenuFollows) {
    Legal({});
    StepFrames(1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "LegalScreenController on \"Legal\": no legal screens are set"));
    EXPECT_TRUE(legal->done());
    EXPECT_NEAR(TimeWhen([] { return Loaded("MainMenu"); }, 2) - kFrame, 0.5f, kFrame * 2.5f);
    StepSeconds(1);
    EXPECT_EQ(Active(), "MainMenu");
}

}  // namespace
