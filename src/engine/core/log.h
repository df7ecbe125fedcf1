#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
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
//
// A line names the object, the rule it broke and what happens instead:
//     Log::Error("Camera on \"{}\": a field of view of {} degrees is outside (0, 180); it keeps {}.",
//                name, degrees, kept);
// With arguments the text is an fmt format ("{}" per argument, "{{" for a brace), checked when
// compiled; build no line by concatenation. Without arguments the text is written as it stands.
class Log {
public:
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    requires(sizeof...(Args) > 0) static void Message(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Message, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Console output for the runner: coloured by level when `colour` is set.
    static void SetConsole(bool enabled, bool colour);

    using Sink = std::function<void(const LogEntry&)>;
    static int AddSink(Sink sink);  // returns an id for RemoveSink
    static void RemoveSink(int id);
};

// A line reported once: the first call logs, later ones stay quiet (and format nothing) until
// Reset re-arms it. Keep one per kind of failure as a member of whoever reports it, for a failure
// that would otherwise repeat every frame:
//     engine::LogOnce _noController;
//     ... if (!controller) _noController.Error("... on \"{}\" has no controller; ...", name);
//     ... once the controller is back: _noController.Reset();
// The format is the Log's, arguments or not.
class LogOnce {
public:
    template <class... Args>
    void Message(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Message, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    void Error(fmt::format_string<Args...> format, Args&&... args) {
        Emit(LogLevel::Error, format, std::forward<Args>(args)...);
    }

    void Reset() { armed_ = true; }  // the next line is logged again
    // Re-arms when `subject` differs from the one given last: one line for each new bad value in a
    // row (a pad number, an index), not one per frame. Returns the latch for the line.
    LogOnce& For(int64_t subject) {
        if (subject != subject_) armed_ = true;
        subject_ = subject;
        return *this;
    }
    bool armed() const { return armed_; }  // the next line would be logged

private:
    template <class... Args>
    void Emit(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (!armed_) return;
        armed_ = false;
        Log::Write(level, fmt::format(format, std::forward<Args>(args)...));
    }

    bool armed_ = true;
    int64_t subject_ = 0;
};

namespace detail {
// Logs the failed check, also straight to standard error (a capture may hold the log), and aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line,
                                  std::string_view message);
}  // namespace detail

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

// A check of the system's own invariants (never of data or of a caller's misuse, which are logged
// and survived): when `condition` is false it logs an error naming the check, the place and the
// formatted message, then aborts. It stays on in every build, NDEBUG or not; the message is only
// formatted when the check fails.
//     VEYRAN_ASSERT(g_current == nullptr, "Runtime: a second runtime was created; only one may exist");
#define VEYRAN_ASSERT(condition, ...)                                                                      \
    do {                                                                                                   \
        if (!(condition)) [[unlikely]]                                                                     \
            ::engine::detail::AssertionFailed(#condition, __FILE__, __LINE__, ::fmt::format(__VA_ARGS__)); \
    } while (false)
