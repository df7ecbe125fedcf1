#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veyran::runner {

// What the runner plays, after its command line has been checked.
struct RunnerOptions {
    int frames = 5100;                     // frames to play (85 s); --seconds turns into whole frames here
    float delta = 1.0f / 60.0f;            // seconds per frame, positive
    float fixedDelta = 0.02f;              // seconds per fixed step, positive
    uint32_t seed = 0;                     // of the global random generator
    std::string scene = "Splash";          // first scene: the game's own boot
    std::string saveFolder = "play-save";  // never empty; not an existing file
    std::string inputScript;               // empty: none
    bool colour = false;                   // colour warnings and errors
};

// The outcome of reading the command line.
struct RunnerArguments {
    enum class Outcome : uint8_t { Play, Help, Refused };
    Outcome outcome = Outcome::Play;
    RunnerOptions options;  // meaningful for Play
    std::string error;      // Refused: one line naming the option and its value, without "error: "

    int exitCode() const { return outcome == Outcome::Refused ? 2 : 0; }
};

// Reads the arguments after the program name. Every option takes one value (`--frames 5` or
// `--frames=5`) except the flags --colour and --help; each may be given once, except
// --input-script, where the last one wins. Numbers are read whole: "10abc", "nan", "inf" and
// out-of-range values are refused, as are unknown options and stray words.
RunnerArguments ParseRunnerArguments(const std::vector<std::string_view>& args);

// The --help text.
std::string RunnerUsage();

}  // namespace veyran::runner
