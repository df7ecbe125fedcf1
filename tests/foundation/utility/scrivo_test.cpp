/*
 * Checks which messages Scrivo passes to the engine log, and how it formats them, for given
 * settings, tags and kinds of build. A table of cases covers the filter: each one assigns
 * Scrivo::settings(), logs "Saved" and compares the lines that reached the log. Further tests
 * follow the settings from ScrivoUtility::SaveSettings through RuntimeInitialize into Scrivo, and
 * show that nothing prints before that hand-over. The tag list test is apart from these and needs
 * no runtime.
 */
#include "foundation/utility/scrivo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/system_info.h"
#include "foundation/utility/scrivo_utility.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::Scrivo;
using Corvo::Common::Utility::ScrivoSettings;
using Corvo::Common::Utility::ScrivoTag;
using Corvo::Common::Utility::ScrivoUtility;
using engine::LogLevel;
using veyran::testing::PrintTo;

// Gives the tests a runtime with a captured log, and a view of that log which leaves out all but
// plain messages.
class ScrivoTest : public veyran::testing::RuntimeTest {
protected:
    // The engine log's messages, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // Other levels are skipped, so a warning or an error never counts as a printed line.
        for (const engine::LogEntry& entry : log.entries())
            if (entry.level == LogLevel::Message) lines.push_back(entry.text);
        return lines;
    }
};

// A message whose text form counts how often it was asked for.
struct Counted {
    // A pointer, so that copies of the message made on the way to the log still add to the test's
    // own counter.
    int* asked;
    std::string ToString() const {
        ++*asked;
        return "counted";
    }
};

// Settings with the single tag "Saving" in half-transparent green. The prefix is expected as
// #00FF00, so the alpha of 0.5 must not show up in the text.
ScrivoSettings WithSaving(bool enabled) {
    ScrivoSettings settings;
    settings.tags.push_back({"Saving", enabled, {0, 1, 0, 0.5f}});
    return settings;
}

struct FilterCase {
    const char* name;
    ScrivoSettings settings;
    const char* tag;
    // Empty when the message is filtered out, otherwise the one full line with its prefix.
    std::vector<std::string> lines;  // what the engine log shows for the message "Saved"
};

class ScrivoFilterTest : public ScrivoTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ScrivoFilterTest, PrintsWhatTheSettingsShow) {
    const FilterCase& c = GetParam();
    Scrivo::settings() = c.settings;

    Scrivo::Log(c.tag, "Saved");

    EXPECT_EQ(Lines(), c.lines);
}

ScrivoSettings Built() {
    return {};
}
// This and the two helpers below take the settings by value and return the changed copy, so cases
// can nest them without affecting one another.
ScrivoSettings ShowAll(ScrivoSettings settings) {
    settings.showAll = true;
    return settings;
}
ScrivoSettings NoUntagged(ScrivoSettings settings) {
    settings.showUntagged = false;
    return settings;
}
ScrivoSettings NoPrefix(ScrivoSettings settings) {
    settings.displayTags = false;
    return settings;
}
// The same tag twice, disabled first and enabled second. The case expects no output, so the search
// must stop at the first match and not look for an enabled one.
ScrivoSettings SavingTwice() {
    ScrivoSettings settings = WithSaving(false);
    settings.tags.push_back({"Saving", true, {1, 0, 0, 1}});
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrivoFilterTest,
    ::testing::Values(FilterCase{"BuiltUntaggedHasNoPrefix", Built(), "", {"Saved"}},
                      FilterCase{"BuiltTagWithoutEntryIsHidden", Built(), "Saving", {}},
                      FilterCase{"EnabledTagInItsColourWithoutAlpha",
                                 WithSaving(true),
                                 "Saving",
                                 {"<color=#00FF00>[Saving]</color> Saved"}},
                      FilterCase{"DisabledTagIsHidden", WithSaving(false), "Saving", {}},
                      FilterCase{"TagsMatchExactly", WithSaving(true), "saving", {}},
                      FilterCase{"FirstEntryOfATagCounts", SavingTwice(), "Saving", {}},
                      FilterCase{"ShowAllTagWithoutEntryIsBlack",
                                 ShowAll(Built()),
                                 "Saving",
                                 {"<color=#000000>[Saving]</color> Saved"}},
                      FilterCase{"ShowAllShowsADisabledTag",
                                 ShowAll(WithSaving(false)),
                                 "Saving",
                                 {"<color=#00FF00>[Saving]</color> Saved"}},
                      FilterCase{
                          "NoPrefixWhenTagsAreNotDisplayed", NoPrefix(WithSaving(true)), "Saving", {"Saved"}},
                      FilterCase{"UntaggedHiddenWhenNotShown", NoUntagged(Built()), "", {}},
                      FilterCase{"ShowAllShowsUntagged", ShowAll(NoUntagged(Built())), "", {"Saved"}}),
    veyran::testing::CaseName());

TEST_F(ScrivoTest, AMessageIsPrintedByItsTextForm) {
    Scrivo::settings() = ShowAll(Built());
    int asked = 0;

    Scrivo::Log(Counted{&asked});
    Scrivo::Log("Saving", 42);

    EXPECT_THAT(Lines(), ::testing::ElementsAre("counted", "<color=#000000>[Saving]</color> 42"));
    // The message was printed once and its text was built once, so no second ToString() call goes
    // into filtering or formatting.
    EXPECT_EQ(asked, 1);
}

TEST_F(ScrivoTest, AShippedBuildPrintsNothingAndBuildsNoText) {
    // With everything shown, the filter cannot be what hides the messages; only the environment
    // switch below can.
    Scrivo::settings() = ShowAll(Built());
    engine::SystemInfo::SetDevelopmentEnvironment(false);
    int asked = 0;

    Scrivo::Log(Counted{&asked});
    Scrivo::Log("Saving", Counted{&asked});

    EXPECT_THAT(Lines(), ::testing::IsEmpty());
    // Zero means the build check comes before the text is made, so logging calls left in a shipped
    // build do not pay for ToString().
    EXPECT_EQ(asked, 0);
}

TEST_F(ScrivoTest, NothingPrintsUntilSettingsAreGiven) {
    Scrivo::Log("Saved");
    EXPECT_THAT(Lines(), ::testing::IsEmpty());

    // Nothing was saved in this test, so the hook falls back to settings that show untagged
    // messages.
    ScrivoUtility::RuntimeInitialize();
    Scrivo::Log("Saved");
    EXPECT_THAT(Lines(), ::testing::ElementsAre("Saved"));
}

TEST_F(ScrivoTest, TheStartUpHookHandsOverTheSavedSettings) {
    ScrivoUtility::SaveSettings(WithSaving(true));
    ScrivoUtility::RuntimeInitialize();
    Scrivo::Log("Saving", "Saved");
    EXPECT_THAT(Lines(), ::testing::ElementsAre("<color=#00FF00>[Saving]</color> Saved"));

    // A later save is what the next load gives.
    ScrivoUtility::SaveSettings(WithSaving(false));
    // Stops the test here if nothing was loaded, because the next line dereferences the optional.
    ASSERT_TRUE(ScrivoUtility::LoadSettings().has_value());
    EXPECT_FALSE(ScrivoUtility::LoadSettings()->tags.front().enabled);
}

TEST_F(ScrivoTest, AShippedBuildKeepsNoSettings) {
    // Must come before the save, since saving, loading and the start-up hook are all expected to
    // do nothing outside a development environment.
    engine::SystemInfo::SetDevelopmentEnvironment(false);
    ScrivoUtility::SaveSettings(ShowAll(Built()));
    ScrivoUtility::RuntimeInitialize();

    EXPECT_FALSE(ScrivoUtility::LoadSettings().has_value());
    EXPECT_FALSE(Scrivo::settings().has_value());
}

TEST(ScrivoTagList, JoinsWithNewlinesAndCutsBack) {
    // Empty entries in the middle and at the end are included because a splitter that drops empty
    // pieces would shorten the third list from four entries to two.
    const std::vector<std::vector<std::string>> lists = {
        {"GameEvents"}, {"GameEvents", "Saving", "Editor"}, {"Saving", "", "Editor", ""}};
    for (const auto& list : lists)
        EXPECT_EQ(Scrivo::DeserializeTagList(Scrivo::SerializeTagList(list)), list);

    EXPECT_EQ(Scrivo::SerializeTagList({"A", "B"}), "A\nB");
    EXPECT_EQ(Scrivo::SerializeTagList({}), "");
    // Two newlines cut the text into three pieces, so a leading and a trailing newline each leave
    // an empty tag.
    EXPECT_THAT(Scrivo::DeserializeTagList("\nA\n"), ::testing::ElementsAre("", "A", ""));
}

}  // namespace
