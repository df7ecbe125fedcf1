#include "content/sessions/play_sessions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "progression/saving/player_prefs.h"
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

// A count edited by hand in the chunk's file: one out of range is clamped with one warning naming
// the chunk and the key, and the session is still counted and saved.
struct EditedCase {
    const char* name;
    const char* stored;
    int32_t before;
    int32_t after;
    const char* warning;  // empty: none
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

    log.Clear();
    Launch();
    EXPECT_EQ(PlaySessions::sessionsBefore(), GetParam().before);
    EXPECT_EQ(PlaySessions::sessions(), GetParam().after);
    EXPECT_TRUE(PlaySessions::recorded());
    if (*GetParam().warning) {
        veyran::testing::ExpectOneLoadWarning(log, "SaveChunk \"saving.slot1.sessions\"", "sessions",
                                              GetParam().warning);
    } else {
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Relaunch();
    Launch();
    EXPECT_EQ(PlaySessions::sessionsBefore(), std::min(GetParam().after, INT32_MAX - 1))
        << "the mended count is what was saved";
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PlaySessionsEditedTest,
    ::testing::Values(EditedCase{"Negative", "-5", 0, 1, "is -5, below 0; 0 is loaded instead."},
                      EditedCase{"Largest", "2147483647", INT32_MAX - 1, INT32_MAX,
                                 "is 2147483647, above 2147483646; 2147483646 is loaded instead."},
                      EditedCase{"OneBelowTheLargest", "2147483646", INT32_MAX - 1, INT32_MAX, ""},
                      EditedCase{"Many", "41", 41, 42, ""}),
    veyran::testing::CaseName());

// Whatever a launch finds in the count's file, the log says what happened: a first session, a
// count that could not be parsed (counted again from this one) or a file that could not be read
// (nothing counted, the file left as it is). The count never stops without a word.
struct FoundCount {
    const char* name;
    std::optional<std::string> text;  // none: no file
    bool unreadable;
    const char* said;  // the line about what was found
    bool counted;
};

class PlaySessionsFoundTest : public PlaySessionsTest, public ::testing::WithParamInterface<FoundCount> {};

TEST_P(PlaySessionsFoundTest, SaysWhatItFoundAndCountsOnlyWhatItCanSave) {
    const FoundCount& c = GetParam();
    if (c.unreadable) WriteUnreadableSaveFile("saving.slot1.sessions");
    if (c.text) WriteSaveFile("saving.slot1.sessions", *c.text);
    Launch();
    EXPECT_TRUE(log.Contains(LogLevel::Message, c.said) || log.Contains(LogLevel::Warning, c.said)) << c.said;
    EXPECT_EQ(PlaySessions::counted(), c.counted);
    EXPECT_EQ(PlaySessions::recorded(), c.counted);
    EXPECT_EQ(log.Count(LogLevel::Message, "Play sessions: session 1 recorded"), c.counted ? 1 : 0);
    if (c.unreadable) {
        EXPECT_EQ(std::filesystem::file_size(folder / "Save" / "saving.slot1.sessions.sav"),
                  PlayerPrefs::kMaxFileSize + 1)
            << "the file is left as it is";
        return;
    }
    Relaunch();
    Launch();
    EXPECT_EQ(PlaySessions::sessionsBefore(), 1) << "the count goes on from the recorded session";
}

using veyran::testing::ChunkText;
INSTANTIATE_TEST_SUITE_P(
    Files, PlaySessionsFoundTest,
    ::testing::Values(FoundCount{"None", std::nullopt, false, "nothing saved on this save folder yet", true},
                      FoundCount{"Empty", std::string(), false, "the stored count could not be read", true},
                      FoundCount{"NulAndJunk", ChunkText([](SaveChunk::SavableValues& v) {
                                                   v.SetInt("sessions", 4);
                                               }) + std::string("\0\x01\xFFjunk", 7),
                                 false, "the stored count could not be read", true},
                      FoundCount{"DeepArrays", std::string(100000, '[') + std::string(100000, ']'), false,
                                 "the stored count could not be read", true},
                      FoundCount{"BareObject", std::string("{}"), false,
                                 "\"sessions\" is missing; no earlier session is counted", true},
                      FoundCount{"Unreadable", std::nullopt, true,
                                 "the save file of the count could not be read", false}),
    veyran::testing::CaseName());

// The save of the new count fails (its file's place is taken by a folder): the log says the
// session is not recorded, never that it is.
TEST_F(PlaySessionsTest, ASaveThatDoesNotReachTheDiskIsNotReportedAsRecorded) {
    std::filesystem::create_directories(folder / "Save" / "saving.slot1.sessions.sav");
    Launch();
    EXPECT_TRUE(PlaySessions::counted());
    EXPECT_FALSE(PlaySessions::recorded());
    EXPECT_FALSE(log.Contains(LogLevel::Message, "recorded in"));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Play sessions: session 1 is not recorded: its save did not reach the disk"),
              1);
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
