#include "content/sessions/play_sessions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "progression/saving/save_system_fixture.h"
#include "support/printers.h"

namespace {

using engine::LogLevel;
using ::testing::HasSubstr;
using veyran::content::PlaySessions;
using veyran::testing::PrintTo;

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

// A count edited by hand in the chunk's file: a negative one reads as none, the largest one stays.
struct EditedCase {
    const char* name;
    const char* stored;
    int32_t before;
    int32_t after;
};

class PlaySessionsEditedTest : public PlaySessionsTest, public ::testing::WithParamInterface<EditedCase> {};

TEST_P(PlaySessionsEditedTest, AHandEditedCountIsReadSafely) {
    Launch();
    Relaunch();
    const std::filesystem::path file = folder / "Save" / "saving.slot1.sessions.sav";
    std::string text = SaveFiles()["saving.slot1.sessions.sav"];
    const std::string one = R"("intValues":[1])";
    ASSERT_NE(text.find(one), std::string::npos) << text;
    text.replace(text.find(one), one.size(), std::string(R"("intValues":[)") + GetParam().stored + "]");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    Launch();
    EXPECT_EQ(PlaySessions::sessionsBefore(), GetParam().before);
    EXPECT_EQ(PlaySessions::sessions(), GetParam().after);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Relaunch();
    Launch();
    EXPECT_EQ(PlaySessions::sessionsBefore(), GetParam().after) << "the mended count is what was saved";
}

INSTANTIATE_TEST_SUITE_P(Counts, PlaySessionsEditedTest,
                         ::testing::Values(EditedCase{"Negative", "-5", 0, 1},
                                           EditedCase{"Largest", "2147483647", INT32_MAX, INT32_MAX},
                                           EditedCase{"Many", "41", 41, 42}),
                         veyran::testing::CaseName());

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
