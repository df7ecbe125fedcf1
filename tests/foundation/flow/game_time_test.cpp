/*
 * Holds and releases GameTimeFreeze tokens and checks which events GameTime raises and which scale
 * reaches the engine. Time counts as frozen from the first token held to the release of the last,
 * with one pause and one resume event around that span. The events come from the calls on the
 * tokens, while the engine's scale follows when a frame is stepped, so tests of the scale step
 * frames before they look.
 */
#include "foundation/flow/game_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/flow/game_time_freeze.h"
#include "progression/application_config_data.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

using engine::LogLevel;
using ::testing::ElementsAre;

// Game time with its scale routine running and a recorder of pause and resume events.
class GameTimeTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        config = engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        GameTime::Initialize();
        // Records whether time already counted as frozen when the event came, so the log also
        // shows the order of event and token: a plain "pause" means the event came first.
        GameTime::timePauseEvent().AddListener(
            [this] { events.push_back(GameTime::TimeFrozen() ? "pause (frozen)" : "pause"); });
        GameTime::timeResumeEvent().AddListener([this] { events.push_back("resume"); });
    }

    ApplicationConfigData* config = nullptr;
    std::vector<std::string> events;
};

struct ReleaseCase {
    const char* name;
    bool firstAddedFirstReleased;
};

class GameTimeReleaseTest : public GameTimeTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(GameTimeReleaseTest, PausesAtTheFirstTokenAndResumesAtTheLastRelease) {
    GameTimeFreeze pause("Pause");
    GameTimeFreeze popup("Popup");
    GameTime::AddTimeFreeze(pause);
    GameTime::AddTimeFreeze(popup);
    // Tokens are listed by address in the order they were added; GameTime refers to the caller's
    // objects and makes no copies.
    EXPECT_THAT(GameTime::timeFreezes(), ElementsAre(&pause, &popup));
    (GetParam().firstAddedFirstReleased ? pause : popup).Destroy();
    EXPECT_TRUE(GameTime::TimeFrozen());
    (GetParam().firstAddedFirstReleased ? popup : pause).Destroy();
    EXPECT_FALSE(GameTime::TimeFrozen());
    // The pause handler ran before the first token was held.
    EXPECT_THAT(events, ElementsAre("pause", "resume"));
}

// The generator turns the case's name into the end of the test's name, so it may contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Orders, GameTimeReleaseTest,
                         ::testing::Values(ReleaseCase{"InOrder", true}, ReleaseCase{"Reversed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTimeTest, SameTokenAddedTwiceIsHeldOnceAndOneDestroyReleasesIt) {
    GameTimeFreeze freeze("GameMenuReceiver");
    GameTime::AddTimeFreeze(freeze);
    GameTime::AddTimeFreeze(freeze);
    EXPECT_EQ(GameTime::timeFreezes().size(), 1u);
    freeze.Destroy();
    // The second Destroy has no effect; otherwise a further "resume" would show up in the log.
    freeze.Destroy();
    EXPECT_FALSE(GameTime::TimeFrozen());
    EXPECT_THAT(events, ElementsAre("pause", "resume"));
}

TEST_F(GameTimeTest, DestroyingATokenNeverAddedRaisesOnlyItsOwnEvent) {
    GameTimeFreeze freeze("Popup");
    int released = 0;
    // Adds 1 only if the token is already marked destroyed when its event is raised, so a total of
    // 1 proves both the single call and the flag.
    freeze.destroyEvent().AddListener(
        [&released](GameTimeFreeze* const& token) { released += token->destroyed(); });
    freeze.Destroy();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

TEST_F(GameTimeTest, TokenAddedAfterItWasDestroyedIsRefusedAndTimeKeepsRunning) {
    GameTimeFreeze freeze("Emergency load");
    freeze.Destroy();
    GameTime::AddTimeFreeze(freeze);
    // Gives the scale routine the chance to apply a freeze, so the unchanged scale below means
    // something.
    StepFrames(2);
    EXPECT_FALSE(GameTime::TimeFrozen());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Emergency load\" was added after it was destroyed"));
}

TEST_F(GameTimeTest, TokenThatGoesOutOfScopeReleasesItself) {
    {
        auto freeze = std::make_unique<GameTimeFreeze>("Popup");
        GameTime::AddTimeFreeze(*freeze);
    }
    // The token must leave the list as it is destroyed, or the list would point to a dead object.
    EXPECT_TRUE(GameTime::timeFreezes().empty());
    EXPECT_THAT(events, ElementsAre("pause", "resume"));
}

TEST_F(GameTimeTest, EngineScaleIsTheProductOfBothScalesAndZeroWhileATokenIsHeld) {
    GameTime::AdjustTimeScale(0.5f);
    // Multiplies with the 0.5 above: 0.5 times 2 gives the engine scale of 1.
    config->timeScale = 2;
    StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    GameTimeFreeze freeze("Pause");
    GameTime::AddTimeFreeze(freeze);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // applied by the routine, not by the call
    StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    const double gameTime = runtime->time().time;
    StepFrames(10);
    // At scale 0 each frame adds nothing to game time, so exact equality holds even for floating
    // point.
    EXPECT_EQ(runtime->time().time, gameTime);

    freeze.Destroy();
    // Changed together with the release: the next frame must combine 0.5 with the new 1 instead of
    // restoring the scale from before the freeze.
    config->timeScale = 1;
    StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(GameTimeTest, InitializingAgainStartsNoSecondRoutine) {
    // SetUp has already initialised GameTime, so its routine is part of this count.
    const size_t routines = runtime->routines().runningCount();
    GameTime::Initialize();
    EXPECT_EQ(runtime->routines().runningCount(), routines);
}

}  // namespace
