#include "content/sessions/play_sessions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "progression/saving/save_system_fixture.h"

namespace {

using engine::LogLevel;
using ::testing::HasSubstr;
using veyran::content::PlaySessions;

class PlaySessionsTest : public veyran::testing::SaveSystemTest {
protected:
    void Launch() {
        StartSaveSystem();
        PlaySessions::Initialize();
        StepFrames(1);
    }
};

TEST_F(PlaySessionsTest, EachLaunchOnTheSameFolderReadsTheCountBackAndAddsItsOwn) {
    Launch();
    EXPECT_TRUE(PlaySessions::counted());
    EXPECT_EQ(PlaySessions::sessions(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "nothing saved on this save folder yet"));

    for (int launch = 2; launch <= 3; ++launch) {
        Relaunch();
        log.Clear();
        Launch();
        EXPECT_EQ(PlaySessions::sessionsBefore(), launch - 1);
        EXPECT_EQ(PlaySessions::sessions(), launch);
        EXPECT_TRUE(log.Contains(LogLevel::Message, "read back from the save slot: " +
                                                        std::to_string(launch - 1) + " earlier session(s)"));
    }
    EXPECT_THAT(SaveFiles()["saving.slots.slot1.sav"], HasSubstr("sessions"));
    EXPECT_THAT(SaveFiles()["saving.slot1.sessions.sav"], HasSubstr(R"("intIDs":["sessions"])"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlaySessionsTest, WholeSlotLoadLaterInTheRunDoesNotCountTheSessionTwice) {
    Launch();
    Saving::LoadActiveSlot();
    Saving::SaveActiveSlot();
    Relaunch();
    Launch();
    EXPECT_EQ(PlaySessions::sessionsBefore(), 1);
}

// The real start-up: every hook in its phase, the save system before the first scene, this
// counter after it, the slot active a frame later.
TEST_F(PlaySessionsTest, BootingTheShippedWorldTwiceReadsTheFirstSessionBack) {
    runtime->Boot("Sandbox");
    StepFrames(2);
    EXPECT_EQ(PlaySessions::sessions(), 1);
    Relaunch();
    runtime->Boot("Sandbox");
    StepFrames(2);
    EXPECT_EQ(PlaySessions::sessionsBefore(), 1);
    EXPECT_EQ(PlaySessions::sessions(), 2);
}

}  // namespace
