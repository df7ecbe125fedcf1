#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace veyran::fuzz {

// A broken property stops the run like a crash, so libFuzzer saves the input that broke it.
[[noreturn]] inline void Fail(const char* file, int line, const char* property) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

// Keeps the log off the console: malformed input is the norm here, and printing every complaint
// would cost more than parsing it. Counts the errors for the targets whose property needs them.
class QuietLog {
public:
    QuietLog()
        : id_(engine::Log::AddSink([this](const engine::LogEntry& entry) {
              if (entry.level == engine::LogLevel::Error) ++errors_;
          })) {}
    ~QuietLog() { engine::Log::RemoveSink(id_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    int errors() const { return errors_; }
    void Clear() { errors_ = 0; }

private:
    int errors_ = 0;
    int id_;
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace veyran::fuzz

#define FUZZ_CHECK(property) ((property) ? (void)0 : ::veyran::fuzz::Fail(__FILE__, __LINE__, #property))
