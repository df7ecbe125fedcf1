#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
    bool colour = false;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteConsole(LogLevel level, std::string_view text, bool colour) {
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "log";
    if (colour) {
        const char* code = level == LogLevel::Error ? "\033[31m" : level == LogLevel::Warning ? "\033[33m" : "";
        std::fprintf(stderr, "%s[%s] %.*s\033[0m\n", code, tag, static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

}  // namespace

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.sinks.empty()) {
        if (state.console) WriteConsole(level, text, state.colour);
        return;
    }
    LogEntry entry{level, std::string(text)};
    // Copy: a sink may remove itself while being called.
    auto sinks = state.sinks;
    for (auto& [id, sink] : sinks) sink(entry);
}

void Log::SetConsole(bool enabled, bool colour) {
    State().console = enabled;
    State().colour = colour;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() : id_(Log::AddSink([this](const LogEntry& entry) { entries_.push_back(entry); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int count = 0;
    for (const LogEntry& entry : entries_)
        if (entry.level == level && entry.text.find(fragment) != std::string::npos) ++count;
    return count;
}

namespace detail {

void AssertionFailed(const char* condition, const char* file, int line, std::string_view message) {
    const std::string text =
        fmt::format("{} ({}:{}, the check `{}` failed); the program stops.", message, file, line, condition);
    WriteConsole(LogLevel::Error, text, false);
    Log::SetConsole(false, false);  // on the console already; the sinks still get the line
    Log::Error(text);
    std::abort();
}

}  // namespace detail

}  // namespace engine
