// Continuing a saved game on the desktop back end, from the first read of the store to the lead
// player standing in the world: the start-up reads every file of the save folder, the game scene's
// receiver and the world-scene change load the slot, each chunk parses its text and its owner
// restores itself (the player's place, forms and favourites, custom values, missions, coins, the
// inventory, the options, the play sessions), and the world shows once the player's and the custom
// values' chunks are in. Beside it, the floor: the same files read whole and parsed as JSON, bare.
//
// The game scene is the shipped start-up with a small world of the bench's own (a floor, no
// streamed regions), so the figure is the save system's and the scene change's, not the regions'.
// Frames step at 0.1 s, so the change's real-time waits take a handful of frames.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/storage/storage.h"
#include "foundation/gameevents/custom_values.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "progression/economy/coins.h"
#include "progression/economy/inventory.h"
#include "progression/economy/item_database.h"
#include "progression/saving/actor_saving.h"
#include "progression/saving/event_receiver_saving.h"
#include "progression/saving/load_slot_receiver.h"
#include "progression/saving/saving.h"
#include "world/streaming/region_loading.h"

namespace {

namespace fs = std::filesystem;
using Corvo::OpenWorld::RegionLoading::RegionLoading;

constexpr float kFrame = 0.1f;

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "veyran-bench-continue-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BuildGameScene() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    engine::GameObject* receivers = engine::GameObject::Create("GameScene");
    receivers->AddComponent<EventReceiver_Saving>();
    receivers->AddComponent<LoadSlotReceiver>();
    veyran::content::HeroOptions options;
    options.camera = false;
    options.extra = [](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
        auto* teleport = object.AddComponent<Actor_Teleport>();
        teleport->SetTeleportBeacon(engine::GameObject::Create("Beacon"));
        behaviours.push_back(teleport);
        behaviours.push_back(object.AddComponent<Actor_SafeGroundDetection>());
        behaviours.push_back(object.AddComponent<Actor_Saving>());
    };
    veyran::content::BuildHero(options);
}

// One launch on `folder`: the game scene, and its world asked for at once. Returns once the world
// shows (the change has ended), or aborts after a minute of frames.
void Launch(engine::Runtime& runtime, bool continued) {
    runtime.scenes().AddToCatalog("Game", [](engine::Scene&) { BuildGameScene(); });
    runtime.scenes().AddToCatalog("World", [](engine::Scene&) {});
    LoadSlotReceiver::SetLoadFromSlot(continued);
    LoadSlotReceiver::SetUseSlot(continued);
    LoadSlotReceiver::SetNewGame(!continued);
    runtime.Boot("Game");
    runtime.StepFrames(3, kFrame);
    RegionLoading::ChangeToScene("World", nullptr);
    for (int frame = 0; frame < 600 && RegionLoading::changingScenes(); ++frame) runtime.Step(kFrame);
    if (RegionLoading::changingScenes()) std::abort();
}

// A late game's save folder, made by playing: a new game, a long list of custom values, coins, a
// pack of items, then the whole slot saved.
struct SavedGame {
    SavedGame() {
        engine::LogCapture quiet;
        auto runtime = std::make_unique<engine::Runtime>();
        engine::Storage::SetRoot(folder);
        Launch(*runtime, false);
        for (int i = 0; i < 180; ++i)
            CustomValues::SetCustomValue(
                "Mission.Region" + std::to_string(i % 3) + ".Entry" + std::to_string(i), i % 5);
        Coins::AddCoins(1234);
        if (ItemDatabase* items = ItemDatabase::instance())
            for (const auto& entry : items->databaseEntries) Inventory::AddItem(entry.itemData.Get(), 3);
        Saving::SaveActiveSlot();
        runtime.reset();
        for (const auto& file : fs::directory_iterator(folder / "Save")) {
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            bytes += static_cast<int64_t>(text.str().size());
            ++files;
        }
    }
    ~SavedGame() { fs::remove_all(folder); }

    fs::path folder = MakeFolder();
    int64_t bytes = 0;
    int files = 0;
};

void BM_ContinueSlotToPlayerInWorld(benchmark::State& state) {
    SavedGame saved;
    engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<engine::Runtime>();
        engine::Storage::SetRoot(saved.folder);
        state.ResumeTiming();
        Launch(*runtime, true);
        if (!Actor_Saving::hasLoadedSaveData() || !EventReceiver_Saving::hasLoadedSaveData()) std::abort();
        benchmark::DoNotOptimize(Coins::coins());
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = saved.files;
    state.counters["slotBytes"] = static_cast<double>(saved.bytes);
    state.SetBytesProcessed(state.iterations() * saved.bytes);
}
BENCHMARK(BM_ContinueSlotToPlayerInWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every file of the same folder read whole and parsed as JSON (the chunk list and the
// slot marker are plain text and only read).
void BM_FloorReadAndParseSameFiles(benchmark::State& state) {
    SavedGame saved;
    for (auto _ : state) {
        for (const auto& file : fs::directory_iterator(saved.folder / "Save")) {
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string content = text.str();
            if (!content.empty() && content.front() == '{') {
                nlohmann::json parsed = nlohmann::json::parse(content);
                benchmark::DoNotOptimize(parsed.size());
            }
            benchmark::DoNotOptimize(content.data());
        }
    }
    state.counters["files"] = saved.files;
    state.SetBytesProcessed(state.iterations() * saved.bytes);
}
BENCHMARK(BM_FloorReadAndParseSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
