// The veyran runner: boots the headless runtime with the shipped content, runs the start-up hooks
// in their phases, loads the first scene and steps frames, printing a readable log.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"

namespace {

struct Options {
    int frames = 420;
    double seconds = 0;  // when set, wins over frames
    float delta = 1.0f / 60.0f;
    float fixedDelta = 0.02f;
    uint32_t seed = 0;
    std::string scene = "Sandbox";
    std::string saveFolder = "play-save";
    std::string inputScript;
    bool colour = false;
};

const char* LevelTag(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error: return "error: ";
        case engine::LogLevel::Warning: return "warning: ";
        default: return "";
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Veyran, headless: boots the shipped world and plays it for a while."};
    app.add_option("--frames", options.frames, "Frames to play")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "Seconds to play (instead of --frames)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--delta", options.delta, "Seconds per frame")->check(CLI::PositiveNumber);
    app.add_option("--fixed-delta", options.fixedDelta, "Seconds per fixed step")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "Seed of the global random generator");
    app.add_option("--scene", options.scene, "First scene to load");
    app.add_option("--save-folder", options.saveFolder, "Folder for save files");
    // The last one given wins, so `./run play --input-script FILE` replaces the default script.
    app.add_option("--input-script", options.inputScript, "Scripted input file (\"\" for none)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--colour", options.colour, "Colour warnings and errors");
    CLI11_PARSE(app, argc, argv);

    // A script that does not parse stops the run before anything plays: a half-played script would
    // drive the world into states nobody asked for.
    engine::InputScript inputScript;
    if (!options.inputScript.empty()) {
        engine::InputScriptError error;
        if (!engine::InputScript::Load(options.inputScript, inputScript, error)) {
            std::fprintf(stderr,
                         "error: %s\nThe input script is refused and nothing was played (see README.md, "
                         "\"Input script\").\n",
                         error.Describe().c_str());
            return 2;
        }
    }

    auto owned = std::make_unique<engine::Runtime>(engine::RuntimeOptions{options.fixedDelta, options.seed});
    engine::Runtime& runtime = *owned;
    int errors = 0;
    const int sink = engine::Log::AddSink([&](const engine::LogEntry& entry) {
        const engine::TimeState& time = runtime.time();
        if (entry.level == engine::LogLevel::Error) ++errors;
        const bool tint = options.colour && entry.level != engine::LogLevel::Message;
        std::printf("%s[%8.3fs #%-5lld] %s%s%s\n", tint ? (entry.level == engine::LogLevel::Error ? "\033[31m" : "\033[33m") : "",
                    time.unscaledTime, static_cast<long long>(time.frameCount), LevelTag(entry.level),
                    entry.text.c_str(), tint ? "\033[0m" : "");
    });

    // Every file the game writes lies under this folder (made at start-up when missing).
    engine::Storage::SetRoot(options.saveFolder);
    engine::Log::Message("Veyran runner: first scene \"{}\", save folder \"{}\"", options.scene,
                         engine::Storage::persistentDataPath());
    if (!options.inputScript.empty()) {
        engine::Log::Message("Input script \"{}\": {} timed lines", options.inputScript,
                             inputScript.events().size());
        engine::Input::PlayScript(std::move(inputScript));
    }

    if (!runtime.scenes().InCatalog(options.scene)) {
        engine::Log::Error("The first scene \"{}\" is not among the shipped scenes; nothing is played.",
                           options.scene);
        engine::Log::RemoveSink(sink);
        return 1;
    }
    runtime.Boot(options.scene);

    const int frames = options.seconds > 0 ? static_cast<int>(options.seconds / options.delta + 0.5) : options.frames;
    runtime.StepFrames(frames, options.delta);
    engine::Log::Message("Played {} frames ({:f} s); {} errors logged.", frames, runtime.time().unscaledTime,
                         errors);
    owned.reset();  // shutdown lines still reach the log
    engine::Log::RemoveSink(sink);
    return 0;
}
