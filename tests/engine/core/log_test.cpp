/*
 * Follows log lines from the Log calls to the sinks, the captures and the console, then covers the
 * LogOnce latch and VEYRAN_ASSERT. Sinks and the console switch are state shared by the whole
 * program, so a test has to take back the sinks it adds and leave the console on. The sinks here
 * hold references to locals of their test, and one left registered would write to dead variables
 * on the next line logged.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "support/allocation_counter.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(LogCaptureTest, RecordsLinesWithTheirLevelsAndCountsThemByFragment) {
    LogCapture capture;
    Log::Message("hello world");
    Log::Warning("careful now");
    Log::Error("broken thing");
    Log::Write(LogLevel::Error, "broken again");

    ASSERT_EQ(capture.entries().size(), 4u);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Message);
    EXPECT_EQ(capture.entries()[0].text, "hello world");
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    // The fragment narrows the count: both error lines hold "broken", but just one holds "again".
    EXPECT_EQ(capture.Count(LogLevel::Error, "again"), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "careful"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "careful"));

    capture.Clear();
    EXPECT_TRUE(capture.entries().empty());
}

// The inner capture stops recording when its scope closes, so the second error reaches the outer
// one alone and brings its count to 2.
TEST(LogCaptureTest, NestedCapturesBothRecordUntilTheInnerEnds) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Error("seen by both");
        EXPECT_EQ(inner.Count(LogLevel::Error), 1);
    }
    Log::Error("seen by the outer only");
    EXPECT_EQ(outer.Count(LogLevel::Error), 2);
}

TEST(LogTest, LinesGoToTheConsoleOnlyWithoutACapture) {
    Log::SetConsole(true, false);
    ::testing::internal::CaptureStderr();
    // Of the three lines in this test only this one may reach stderr: the next is held back by a
    // live capture, and the last is written with the console off.
    Log::Error("to the console");
    {
        LogCapture capture;
        Log::Error("kept off the console");
    }
    Log::SetConsole(false, false);
    Log::Warning("console switched off");
    // Switched on again before the check, so that later tests find the console as this one set it.
    Log::SetConsole(true, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] to the console\n");
}

TEST(LogTest, ASinkMayRemoveItselfWhileBeingCalled) {
    LogCapture capture;
    int calls = 0;
    // Declared ahead of the sink because the lambda captures it by reference; AddSink returns the
    // id only after the lambda exists, and the sink reads it when the first line arrives.
    int id = 0;
    id = Log::AddSink([&](const engine::LogEntry&) {
        ++calls;
        Log::RemoveSink(id);
    });
    Log::Message("first");
    Log::Message("second");
    EXPECT_EQ(calls, 1);
    // The capture still has both lines, so a removal in the middle of a line costs the other sinks
    // nothing.
    EXPECT_EQ(capture.Count(LogLevel::Message), 2);
}

TEST(LogTest, SinksAddedOrRemovedByASinkTakeEffectFromTheNextLine) {
    std::vector<std::string> later;  // what the sinks added by the first line received
    std::vector<int> added;
    int removedCalls = 0;
    int changerCalls = 0;
    int removed = 0;
    // Must be registered before the sink it removes, so that it runs first. On "first" it adds 32
    // sinks and removes the other one; on "second" it only counts.
    const int changer = Log::AddSink([&](const engine::LogEntry&) {
        // Enough new sinks to outgrow any storage the list had; the running sink must not be moved.
        if (changerCalls++ == 0) {
            for (int i = 0; i < 32; ++i)
                added.push_back(
                    Log::AddSink([&](const engine::LogEntry& entry) { later.push_back(entry.text); }));
            Log::RemoveSink(removed);
        }
    });
    // Assigned after the changer was added, which works because the changer reads this variable by
    // reference when it is called.
    removed = Log::AddSink([&](const engine::LogEntry&) { ++removedCalls; });

    Log::Message("first");
    Log::Message("second");

    EXPECT_EQ(changerCalls, 2);
    // A removal counts at once, even for the line being delivered, whereas an added sink has to
    // wait for the next line.
    EXPECT_EQ(removedCalls, 0) << "removed by an earlier sink before its turn";
    // 32 sinks with one line each. Had they also received "first", there would be 64 entries, with
    // "first" at the front.
    EXPECT_EQ(later.size(), 32u);
    EXPECT_EQ(later.front(), "second");
    for (int id : added) Log::RemoveSink(id);
    Log::RemoveSink(changer);
}

TEST(LogTest, ALineWrittenByASinkReachesEverySink) {
    LogCapture capture;
    int id = 0;
    id = Log::AddSink([&](const engine::LogEntry& entry) {
        // The comparison keeps the sink from answering its own warning, which would otherwise nest
        // without end.
        if (entry.text == "outer") Log::Warning("written by a sink");
    });
    Log::Message("outer");
    Log::RemoveSink(id);
    ASSERT_EQ(capture.entries().size(), 2u);
    EXPECT_EQ(capture.entries()[1].text, "written by a sink");
}

// No LogCapture is used here, because storing its entries would allocate and spoil the count.
TEST(LogTest, WritingALineAllocatesNothingBeyondItsText) {
    int lines = 0;
    const int first = Log::AddSink([&lines](const engine::LogEntry&) { ++lines; });
    const int second = Log::AddSink([&lines](const engine::LogEntry&) { ++lines; });
    // Written before counting starts, so that anything set up by a first line is not charged to
    // the measured one.
    Log::Message("warm");
    {
        veyran::testing::AllocationCounter counter;
        Log::Message("short");  // fits the string's own buffer
        EXPECT_EQ(counter.count(), 0);
    }
    // Two lines times two sinks, which shows that the measured line was really delivered.
    EXPECT_EQ(lines, 4);
    Log::RemoveSink(first);
    Log::RemoveSink(second);
}

// ---- formatted lines ----------------------------------------------------------------------------

TEST(LogTest, ArgumentsAreFormattedAndPlainTextIsWrittenAsItStands) {
    LogCapture capture;
    Log::Error("Camera on \"{}\": a field of view of {} degrees is outside (0, 180); it keeps {}.", "Main",
               200, 60.5f);
    Log::Warning("{} of {} slots", 2, std::string("three"));
    // Without arguments the text is not parsed as a format string, so braces in it need no
    // escaping.
    Log::Message("a {brace} kept");
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.entries()[0].text,
              "Camera on \"Main\": a field of view of 200 degrees is outside (0, 180); it keeps 60.5.");
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.entries()[1].text, "2 of three slots");
    EXPECT_EQ(capture.entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.entries()[2].text, "a {brace} kept");
}

// Counts how often it is formatted, to show that a quiet latch builds no text.
struct Counted {
    // A pointer, so that copies of a Counted made on the way to the formatter still raise the same
    // counter.
    int* formats;
};

}  // namespace

// A specialization of a fmt template cannot be declared inside the unnamed namespace, so that
// namespace is closed above and opened again below.
template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted& counted, format_context& context) const {
        // Raises the counter first and prints the new value, so the first line built reads "frame
        // 1". The method is const, but the counter lies behind a pointer and can still change.
        return fmt::formatter<int>::format(++*counted.formats, context);
    }
};

namespace {

TEST(LogOnceTest, LogsTheFirstLineOnlyUntilReset) {
    LogCapture capture;
    engine::LogOnce once;
    int formats = 0;
    for (int frame = 0; frame < 3; ++frame) once.Error("no controller, frame {}", Counted{&formats});
    EXPECT_EQ(capture.Count(LogLevel::Error, "no controller"), 1);
    EXPECT_EQ(formats, 1) << "a quiet latch formatted its line";
    EXPECT_FALSE(once.armed());

    once.Reset();  // the way back: the failure ended and comes again
    once.Warning("no controller again");
    once.Warning("no controller again");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no controller again"), 1);
    EXPECT_EQ(capture.entries().size(), 2u);
}

// Of the pads 4, 4, 7, 7, 4 the first, third and fifth log. The latch remembers just the latest
// subject, so coming back to 4 after 7 counts as new.
TEST(LogOnceTest, ANewSubjectRearmsTheLatchAndTheSameOneDoesNot) {
    LogCapture capture;
    engine::LogOnce once;
    for (int pad : {4, 4, 7, 7, 4}) once.For(pad).Error("pad {} names no gamepad", pad);
    EXPECT_EQ(capture.Count(LogLevel::Error, "pad 4"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error, "pad 7"), 1);

    once.Reset();  // a good read between two bad ones of the same number
    once.For(4).Error("pad {} names no gamepad", 4);
    EXPECT_EQ(capture.Count(LogLevel::Error, "pad 4"), 3);
}

// ---- invariant checks ---------------------------------------------------------------------------

TEST(VeyranAssertDeathTest, AFailedCheckLogsTheMessageAndStopsInEveryBuild) {
    // The test build defines NDEBUG: the check must stay on there.
    EXPECT_DEATH(VEYRAN_ASSERT(1 + 1 == 3, "Sum of {} and {} must be {}", 1, 1, 3),
                 "Sum of 1 and 1 must be 3 \\(.*log_test.cpp:[0-9]+, the check `1 \\+ 1 == 3` failed\\); "
                 "the program stops");
}

TEST(VeyranAssertTest, AHoldingCheckBuildsNoMessage) {
    int formats = 0;
    // The condition holds, so the Counted argument must never be formatted; a message built anyway
    // would leave the counter at 1.
    VEYRAN_ASSERT(formats == 0, "never built {}", Counted{&formats});
    EXPECT_EQ(formats, 0);
}

}  // namespace
