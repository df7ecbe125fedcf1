#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine log. Game code reports failures here and carries on. Lines go to every installed
// sink; with no sink installed they go to the console (standard error). A sink may write lines and
// add or remove sinks, itself included: a sink added while a line is being written receives the
// lines written after that one, and a removed sink receives nothing more.
class Log {
public:
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Console output for the runner: coloured by level when `colour` is set.
    static void SetConsole(bool enabled, bool colour);

    using Sink = std::function<void(const LogEntry&)>;
    static int AddSink(Sink sink);  // returns an id for RemoveSink
    static void RemoveSink(int id);
};

// Records every line written while it is alive, and keeps them off the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Number of lines of `level` that contain `fragment` (empty fragment: every line of the level).
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int id_;
};

}  // namespace engine
