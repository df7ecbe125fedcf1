#include "engine/core/log.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(capture.Count(LogLevel::Error, "again"), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "careful"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "careful"));

    capture.Clear();
    EXPECT_TRUE(capture.entries().empty());
}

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
    Log::Error("to the console");
    {
        LogCapture capture;
        Log::Error("kept off the console");
    }
    Log::SetConsole(false, false);
    Log::Warning("console switched off");
    Log::SetConsole(true, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] to the console\n");
}

TEST(LogTest, ASinkMayRemoveItselfWhileBeingCalled) {
    LogCapture capture;
    int calls = 0;
    int id = 0;
    id = Log::AddSink([&](const engine::LogEntry&) {
        ++calls;
        Log::RemoveSink(id);
    });
    Log::Message("first");
    Log::Message("second");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Count(LogLevel::Message), 2);
}

TEST(LogTest, SinksAddedOrRemovedByASinkTakeEffectFromTheNextLine) {
    std::vector<std::string> later;  // what the sinks added by the first line received
    std::vector<int> added;
    int removedCalls = 0;
    int changerCalls = 0;
    int removed = 0;
    const int changer = Log::AddSink([&](const engine::LogEntry&) {
        // Enough new sinks to outgrow any storage the list had; the running sink must not be moved.
        if (changerCalls++ == 0) {
            for (int i = 0; i < 32; ++i)
                added.push_back(
                    Log::AddSink([&](const engine::LogEntry& entry) { later.push_back(entry.text); }));
            Log::RemoveSink(removed);
        }
    });
    removed = Log::AddSink([&](const engine::LogEntry&) { ++removedCalls; });

    Log::Message("first");
    Log::Message("second");

    EXPECT_EQ(changerCalls, 2);
    EXPECT_EQ(removedCalls, 0) << "removed by an earlier sink before its turn";
    EXPECT_EQ(later.size(), 32u);
    EXPECT_EQ(later.front(), "second");
    for (int id : added) Log::RemoveSink(id);
    Log::RemoveSink(changer);
}

TEST(LogTest, ALineWrittenByASinkReachesEverySink) {
    LogCapture capture;
    int id = 0;
    id = Log::AddSink([&](const engine::LogEntry& entry) {
        if (entry.text == "outer") Log::Warning("written by a sink");
    });
    Log::Message("outer");
    Log::RemoveSink(id);
    ASSERT_EQ(capture.entries().size(), 2u);
    EXPECT_EQ(capture.entries()[1].text, "written by a sink");
}

TEST(LogTest, WritingALineAllocatesNothingBeyondItsText) {
    int lines = 0;
    const int first = Log::AddSink([&lines](const engine::LogEntry&) { ++lines; });
    const int second = Log::AddSink([&lines](const engine::LogEntry&) { ++lines; });
    Log::Message("warm");
    {
        veyran::testing::AllocationCounter counter;
        Log::Message("short");  // fits the string's own buffer
        EXPECT_EQ(counter.count(), 0);
    }
    EXPECT_EQ(lines, 4);
    Log::RemoveSink(first);
    Log::RemoveSink(second);
}

}  // namespace
