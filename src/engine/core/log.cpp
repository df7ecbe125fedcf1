#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkSlot {
    int id;  // 0: removed while a line was being written; dropped once the writing is over
    Log::Sink sink;
};

// Sinks are called where they are stored, so nothing may move or destroy a slot while a line is
// being written (a sink that adds or removes sinks, or that logs a line itself, is inside that
// call): removal only clears the slot's id, and new sinks wait in `added` until the outermost line
// is written.
struct LogState {
    std::vector<SinkSlot> sinks;
    std::vector<SinkSlot> added;
    int writing = 0;  // lines being written now (a sink may write one)
    int live = 0;     // slots of `sinks` not removed: none sends the line to the console
    bool removedWhileWriting = false;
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
        const char* code = level == LogLevel::Error     ? "\033[31m"
                           : level == LogLevel::Warning ? "\033[33m"
                                                        : "";
        std::fprintf(stderr, "%s[%s] %.*s\033[0m\n", code, tag, static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

void Settle(LogState& state) {
    if (state.removedWhileWriting) {
        std::erase_if(state.sinks, [](const SinkSlot& slot) { return slot.id == 0; });
        state.removedWhileWriting = false;
    }
    for (SinkSlot& slot : state.added) state.sinks.push_back(std::move(slot));
    state.live += static_cast<int>(state.added.size());
    state.added.clear();
}

}  // namespace

void Log::Message(std::string_view text) {
    Write(LogLevel::Message, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.live == 0) {
        if (state.console) WriteConsole(level, text, state.colour);
        return;
    }
    LogEntry entry{level, std::string(text)};
    // Settles even when a sink throws, so the list never stays frozen.
    struct Writing {
        LogState& state;
        explicit Writing(LogState& s) : state(s) { ++state.writing; }
        ~Writing() {
            if (--state.writing == 0) Settle(state);
        }
    } writing(state);
    for (size_t i = 0; i < state.sinks.size(); ++i)
        if (state.sinks[i].id != 0) state.sinks[i].sink(entry);
}

void Log::SetConsole(bool enabled, bool colour) {
    State().console = enabled;
    State().colour = colour;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const int id = state.nextId++;
    if (state.writing > 0) {
        state.added.push_back({id, std::move(sink)});
    } else {
        state.sinks.push_back({id, std::move(sink)});
        ++state.live;
    }
    return id;
}

void Log::RemoveSink(int id) {
    if (id == 0) return;
    LogState& state = State();
    for (SinkSlot& slot : state.sinks) {
        if (slot.id != id) continue;
        --state.live;
        if (state.writing > 0) {
            slot.id = 0;  // the slot, and the sink in it, may be running right now
            state.removedWhileWriting = true;
        } else {
            std::erase_if(state.sinks, [id](const SinkSlot& other) { return other.id == id; });
        }
        return;
    }
    // Never called yet, so safe to drop at once.
    std::erase_if(state.added, [id](const SinkSlot& slot) { return slot.id == id; });
}

LogCapture::LogCapture() : id_(Log::AddSink([this](const LogEntry& entry) { entries_.push_back(entry); })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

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
