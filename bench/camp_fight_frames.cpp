// The busiest stretch of the shipped road, frame by frame: the fight at the forest's grunt camp,
// with the overworld's forest and city regions loaded. The runtime boots as the runner boots it
// (the splash screens, the default input script, a save folder of its own), plays the front end,
// New Game, the intro, the talk with the ranger and the walk up the road until the camp wakes (the
// first grunt aggroes on Jory), and then plays the fight until the frame the camp falls.
//
//   BM_CampFightFrames: the fight's frames, once (they cannot be replayed without the road before
//                       them). Counters: frames, allocs (heap allocations per frame), errors
//                       (lines logged as errors over the whole road, which should be 0). The label
//                       names the regions loaded when the fight began.
//
// The fight's frames are played inside PlayCampFightFrames alone, so a profiler can collect only
// there: scripts/callgrind-camp-fight counts the instructions per frame and the share of them that
// the physics queries take, which is the figure that counts; the wall time here is a guide.
//
//   bench_camp_fight_frames
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"
#include "support/allocation_counter.h"
#include "support/source_tree.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;       // the runner's default frame
constexpr int kRoadFrames = 60 * 60;      // the camp wakes at about 42 s; a minute means it never will
constexpr int kMaxFightFrames = 60 * 60;  // it falls at about 47 s

// What the log tells of the road: the shipped content says when the camp wakes and falls, and how
// each overworld region streams.
struct RoadLog {
    bool campAwake = false;
    bool campFell = false;
    int errors = 0;
    std::vector<std::string> loadedRegions;  // in the order they finished loading

    void Read(const engine::LogEntry& entry) {
        const std::string_view text = entry.text;
        if (entry.level == engine::LogLevel::Error) ++errors;
        if (text.ends_with(" aggroes on Jory")) campAwake = true;
        if (text == "The forest camp is defeated") campFell = true;
        constexpr std::string_view kRegion = "Region \"";
        if (!text.starts_with(kRegion)) return;
        const size_t close = text.find('"', kRegion.size());
        if (close == std::string_view::npos) return;
        const std::string name(text.substr(kRegion.size(), close - kRegion.size()));
        const std::string_view state = text.substr(close + 1);
        std::erase(loadedRegions, name);
        if (state == " loaded") loadedRegions.push_back(name);
    }
};

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "veyran-bench-camp-fight-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Kept out of line (and so out of its caller) so that a profiler can toggle collection on its entry
// and exit: everything it runs is the fight's frames and nothing else. Returns the frames played.
[[gnu::noinline]] int PlayCampFightFrames(engine::Runtime& runtime, const RoadLog& road) {
    int frames = 0;
    while (!road.campFell && frames < kMaxFightFrames) {
        runtime.Step(kFrame);
        ++frames;
    }
    return frames;
}

void BM_CampFightFrames(benchmark::State& state) {
    engine::InputScript script;
    engine::InputScriptError error;
    if (!engine::InputScript::Load(veyran::testing::SourcePath("app/default.input"), script, error)) {
        state.SkipWithError(error.Describe().c_str());
        return;
    }
    const fs::path folder = MakeFolder();
    RoadLog road;
    // The sink keeps the lines off the console; one per line, never kept.
    const int sink = engine::Log::AddSink([&road](const engine::LogEntry& entry) { road.Read(entry); });
    {
        const auto runtime = std::make_unique<engine::Runtime>();
        engine::Storage::SetRoot(folder);
        engine::Input::PlayScript(std::move(script));
        runtime->Boot("Splash");
        for (int frame = 0; frame < kRoadFrames && !road.campAwake; ++frame) runtime->Step(kFrame);

        int frames = 0;
        long allocations = 0;
        std::string regions;
        for (const std::string& name : road.loadedRegions) regions += (regions.empty() ? "" : ", ") + name;
        for (auto _ : state) {
            if (!road.campAwake) {
                state.SkipWithError("the camp never woke: the road no longer reaches the fight");
                break;
            }
            const veyran::testing::AllocationCounter counter;
            frames = PlayCampFightFrames(*runtime, road);
            allocations = counter.count();
        }
        if (road.campAwake && !road.campFell) state.SkipWithError("the camp did not fall within a minute");
        state.SetLabel("regions loaded: " + (regions.empty() ? std::string("none") : regions));
        state.SetItemsProcessed(frames);
        state.counters["frames"] = frames;
        state.counters["allocs"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
        state.counters["errors"] = road.errors;
    }
    engine::Log::RemoveSink(sink);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
// Once: a second pass would find the camp already fallen.
BENCHMARK(BM_CampFightFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
