#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
