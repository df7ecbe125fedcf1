/*
 * Checks that a timeline player runs a named timeline for its catalogued length and raises one
 * notification when it stops. Timelines holds names and lengths, and the player looks its name up
 * there when told to play, then advances on scaled game time. Reaching the end and calling Stop
 * both raise the notification, while restarting does not. The catalog belongs to the runtime and
 * rejects entries without a name or a usable length.
 */
#include "engine/media/timeline_player.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/media/timelines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using engine::TimelinePlayer;
using engine::Timelines;
using veyran::testing::PrintTo;

// One player on its own object, with every stop it raises recorded as the time it stopped at.
class TimelinePlayerTest : public veyran::testing::RuntimeTest {
protected:
    // The timeline is catalogued and the listener added before any test plays, so no stop goes
    // unrecorded.
    void SetUp() override {
        Timelines::Add({"Opening", 2});
        player = engine::GameObject::Create("Director")->AddComponent<TimelinePlayer>();
        player->SetTimeline("Opening");
        player->stopped().Add(nullptr, [this](TimelinePlayer& stopped) {
            EXPECT_EQ(&stopped, player);
            // The time is taken inside the callback, so it is the clock at the moment of stopping
            // even if the player is played again later.
            stops.push_back(stopped.time());
        });
        StepFrames(1);  // started
    }

    TimelinePlayer* player = nullptr;
    std::vector<double> stops;  // the time of each stop raised
};

TEST_F(TimelinePlayerTest, PlaysForItsCataloguedLengthThenStopsByItselfOnce) {
    player->Play();
    EXPECT_TRUE(player->playing());
    EXPECT_DOUBLE_EQ(player->duration(), 2);
    StepSeconds(1.9f);
    EXPECT_TRUE(player->playing());
    // Game time moves in steps of 0.02 s, so the tolerance of 0.03 allows for one frame more or
    // less.
    EXPECT_NEAR(player->time(), 1.9, 0.03);
    EXPECT_TRUE(stops.empty());
    // Brings the total to 2.1 s, past the length of 2. The recorded stop is exactly 2, so the
    // overshoot is cut off.
    StepSeconds(0.2f);
    EXPECT_FALSE(player->playing());
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_DOUBLE_EQ(stops[0], 2) << "the clock stops at the end, not past it";
    StepSeconds(1);
    EXPECT_EQ(stops.size(), 1u) << "a stopped timeline raises nothing more";

    // Played again: from the start, and it stops again.
    player->Play();
    EXPECT_DOUBLE_EQ(player->time(), 0);
    StepSeconds(2.1f);
    EXPECT_EQ(stops.size(), 2u);
    EXPECT_EQ(player->plays(), 2);
}

// Stop does nothing on a player that is not playing. Of the three calls only the middle one comes
// during play, so one stop is recorded, and the clock stays where that call left it.
TEST_F(TimelinePlayerTest, StopRaisesTheNotificationOnlyWhilePlaying) {
    player->Stop();
    EXPECT_TRUE(stops.empty()) << "never played";
    player->Play();
    StepSeconds(0.5f);
    player->Stop();
    player->Stop();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(stops[0], 0.5, 0.03);
    StepSeconds(2);
    EXPECT_EQ(stops.size(), 1u) << "a stopped timeline does not reach its end";
    EXPECT_NEAR(player->time(), 0.5, 0.03);
}

TEST_F(TimelinePlayerTest, PlayWhilePlayingRestartsWithoutAStop) {
    player->Play();
    StepSeconds(1.5f);
    player->Play();
    // 3 s have passed in total, more than the length, but only 1.5 s since the restart. The 0.6 s
    // below brings that to 2.1 and ends it.
    StepSeconds(1.5f);
    EXPECT_TRUE(player->playing()) << "the restart put it back to 0";
    EXPECT_TRUE(stops.empty());
    StepSeconds(0.6f);
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(TimelinePlayerTest, RunsOnGameTimeSoAZeroTimeScaleHoldsIt) {
    player->Play();
    engine::Time::SetTimeScale(0);
    StepSeconds(5);
    EXPECT_TRUE(player->playing());
    EXPECT_DOUBLE_EQ(player->time(), 0);
    engine::Time::SetTimeScale(2);
    // At double speed 1.05 s of stepping is 2.1 s of game time, enough to pass the end. The 5 s at
    // scale 0 added nothing.
    StepSeconds(1.05f);
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(TimelinePlayerTest, AZeroLengthTimelineStopsOnItsFirstFrame) {
    Timelines::Add({"Blink", 0});
    player->SetTimeline("Blink");
    player->Play();
    // Play does not finish a timeline itself, even one of length 0; the end is noticed when the
    // next frame advances the player.
    EXPECT_TRUE(player->playing());
    StepFrames(1);
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(TimelinePlayerTest, ATimelineMissingFromTheCatalogPlaysNothingAndIsLogged) {
    player->SetTimeline("Lost");
    player->Play();
    EXPECT_FALSE(player->playing());
    // A failed attempt is not counted as a play.
    EXPECT_EQ(player->plays(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "TimelinePlayer on \"Director\": the timeline \"Lost\" is not in the catalog"));
    StepSeconds(3);
    EXPECT_TRUE(stops.empty()) << "nothing started, so nothing stops";

    // Catalogued later, the same player plays it.
    Timelines::Add({"Lost", 1});
    // SetTimeline is not called again: the name was kept, and this call looks it up anew.
    player->Play();
    StepSeconds(1.1f);
    EXPECT_EQ(stops.size(), 1u);
}

struct BadEntry {
    const char* name;
    engine::TimelineDescription timeline;
    // A fragment of the expected log message.
    const char* error;
};

class TimelinesCatalogTest : public veyran::testing::RuntimeTest,
                             public ::testing::WithParamInterface<BadEntry> {};

TEST_P(TimelinesCatalogTest, RefusesABadEntryWithAnError) {
    Timelines::Add(GetParam().timeline);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().error));
    // An error alone is not enough: the entry must also be absent, or a player could still find
    // it.
    EXPECT_EQ(Timelines::Find(GetParam().timeline.name), nullptr);
}

// NaN needs its own case because it compares false with everything, so a test for a length below 0
// would let it through.
INSTANTIATE_TEST_SUITE_P(
    Entries, TimelinesCatalogTest,
    ::testing::Values(BadEntry{"NoName", {"", 3}, "a timeline without a name"},
                      BadEntry{"NegativeLength", {"Back", -1}, "\"Back\" has the length -1 s"},
                      BadEntry{"NotANumber",
                               {"Odd", std::numeric_limits<double>::quiet_NaN()},
                               "\"Odd\" has the length nan s"}),
    veyran::testing::CaseName());

TEST_F(TimelinePlayerTest, ASecondEntryOfOneNameKeepsTheFirstLength) {
    // The fixture has already added "Opening" with 2 s. A duplicate is a warning, not an error,
    // and the 9 is dropped.
    Timelines::Add({"Opening", 9});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Opening\" is already in the catalog (2 s)"));
    EXPECT_DOUBLE_EQ(Timelines::Find("Opening")->lengthSeconds, 2);
}

// Uses no fixture, since the test creates its own runtimes. The inner block destroys the first
// before the second is constructed, so the two never exist together.
TEST(TimelinesFreshRuntime, ANewRuntimeStartsWithAnEmptyCatalog) {
    {
        engine::Runtime first;
        Timelines::Add({"Opening", 2});
        ASSERT_NE(Timelines::Find("Opening"), nullptr);
    }
    engine::Runtime second;
    EXPECT_EQ(Timelines::Find("Opening"), nullptr);
}

}  // namespace
