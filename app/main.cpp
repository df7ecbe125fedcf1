// The veyran runner: boots the headless runtime with the shipped content, runs the start-up hooks
// in their phases, loads the first scene and steps frames, printing a readable log. Booted from the
// splash screens, as the game boots, it follows the main road and ends with its summary; it exits 3
// when the road was not completed, naming the stage it stopped at, and 4 when it was completed with
// errors logged on the way.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/road/main_road.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"
#include "runner_options.h"

namespace {

const char* LevelTag(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return "error: ";
        case engine::LogLevel::Warning:
            return "warning: ";
        default:
            return "";
    }
}

}  // namespace

int main(int argc, char** argv) {
    using veyran::runner::RunnerArguments;
    const RunnerArguments arguments =
        veyran::runner::ParseRunnerArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    if (arguments.outcome == RunnerArguments::Outcome::Help) {
        std::fputs(veyran::runner::RunnerUsage().c_str(), stdout);
        return arguments.exitCode();
    }
    if (arguments.outcome == RunnerArguments::Outcome::Refused) {
        std::fprintf(stderr, "error: %s\n", arguments.error.c_str());
        return arguments.exitCode();
    }
    const veyran::runner::RunnerOptions& options = arguments.options;

    // A script that does not parse stops the run before anything plays: a half-played script would
    // drive the world into states nobody asked for.
    engine::InputScript inputScript;
    if (!options.inputScript.empty()) {
        engine::InputScriptError error;
        if (!engine::InputScript::Load(options.inputScript, inputScript, error)) {
            std::fprintf(stderr, "error: %s\n", error.Describe().c_str());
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
        std::printf("%s[%8.3fs #%-5lld] %s%s%s\n",
                    tint ? (entry.level == engine::LogLevel::Error ? "\033[31m" : "\033[33m") : "",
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
    std::unique_ptr<veyran::content::MainRoad> road;
    if (options.scene == veyran::content::MainRoad::kFirstScene)
        road = std::make_unique<veyran::content::MainRoad>();
    runtime.Boot(options.scene);

    for (int frame = 0; frame < options.frames; ++frame) {
        runtime.StepFrames(1, options.delta);
        if (road) road->AfterFrame();
    }
    engine::Log::Message("Played {} frames ({:f} s); {} errors logged.", options.frames,
                         runtime.time().unscaledTime, errors);
    int status = 0;
    if (road) {
        const veyran::content::MainRoad::Summary summary = road->Finish();
        if (!summary.completed) {
            std::fprintf(stderr, "error: the road was not completed: it stopped at stage %d of %d, \"%s\"\n",
                         summary.reached + 1, summary.stages, summary.stoppedAt.c_str());
            status = 3;
        } else if (summary.errors > 0) {
            // A road walked through errors (saves that did not land, files that did not read) is no
            // pass: whoever runs it must not take it for one.
            std::fprintf(stderr, "error: the road was completed, but %d %s logged on the way\n",
                         summary.errors, summary.errors == 1 ? "error was" : "errors were");
            status = 4;
        }
        road.reset();
    }
    owned.reset();  // shutdown lines still reach the log
    engine::Log::RemoveSink(sink);
    return status;
}
