// The inventory's road of an item, beside the bare container updates it boils down to.
//
//   BM_InventoryGainUse: for each of 12 items: gain 2 units, use one (the use-item game event, heard
//       by a boost item user, and the grid's removal of the unit) and remove the other, through
//       Inventory on the desktop save system, so each of the 36 changes saves the "inventory" chunk
//       and its file is rewritten (temporary file, flushed to the disk, renamed over).
//   BM_BareGainUse: the same 36 changes on a vector of (item, count) lines and the map from the
//       item's id to its count that the save file amounts to; nothing written.
//   BM_FloorDurableWrites: the disk's share of the first: the chunk's text written 36 times the way
//       the store writes a file (temporary file flushed to the disk, renamed over, folder flushed).
//   BM_InventorySave: the inventory's part of one save of 12 lines: the chunk's save event (each
//       line's id looked up in the database) and the chunk's JSON text; no disk.
//   BM_BareSave: the floor of that: the 12 lines copied into an id array and a count array through
//       a hash map from the item to its id, and the two arrays written as compact JSON with the
//       JSON library directly.
// The figures are the ratios BM_InventoryGainUse / BM_BareGainUse, BM_InventoryGainUse /
// BM_FloorDurableWrites and BM_InventorySave / BM_BareSave.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/storage/storage.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/inventory.h"
#include "progression/economy/item_database.h"
#include "progression/economy/item_user_consumables.h"
#include "progression/platform/platform.h"
#include "progression/saving/player_prefs.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

namespace {

namespace fs = std::filesystem;
using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

constexpr int kItems = 12;

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "veyran-bench-inventory-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The save system on its own folder, a database of 12 items, the inventory and a boost item user.
struct World {
    World() {
        engine::Storage::SetRoot(folder);
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->useItemEvent = engine::Assets::Create<GameEventData>("UseItem");
        globals->gainItemEvent = engine::Assets::Create<GameEventData>("GainItem");
        globals->removeItemEvent = engine::Assets::Create<GameEventData>("RemoveItem");
        auto* database = engine::Assets::Create<ItemDatabase>("ItemDatabase");
        for (int i = 0; i < kItems; ++i) {
            auto* item = engine::Assets::Create<ItemData>("Item" + std::to_string(i));
            items.push_back(item);
            database->databaseEntries.push_back(
                {"items.region" + std::to_string(i % 3) + ".item" + std::to_string(i), item});
        }
        globals->powerConsumableItem = items[0];
        Corvo::Common::Platform::Platform::Initialize();
        PlayerPrefs::Initialize();
        Saving::InitializeSaving();
        Inventory::Initialize();
        auto* user = engine::GameObject::Create("Boosts")->AddComponent<ItemUser_Consumables>();
        user->SetSupportedItems({items[0]});
        runtime->StepFrames(1, 0.02f);  // the back end is ready, the slot active, the user listening
        if (!Saving::activeSlot()) std::abort();
        useEvent = globals->useItemEvent.Get();
    }
    ~World() {
        runtime.reset();
        fs::remove_all(folder);
    }

    engine::LogCapture log;  // kept off the console
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    fs::path folder = MakeFolder();
    std::vector<ItemData*> items;
    GameEventData* useEvent = nullptr;
};

void BM_InventoryGainUse(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        for (ItemData* item : world.items) {
            Inventory::AddItem(item, 2);
            GameEventInfo use;
            use.PutObject("Item", item);
            GameEventManager::Invoke(world.useEvent, use);
            Inventory::RemoveItem(item);
            Inventory::RemoveItem(item);
        }
        benchmark::DoNotOptimize(Inventory::inventoryItems().data());
    }
    state.counters["changes"] = 3 * kItems;
}
BENCHMARK(BM_InventoryGainUse)->Unit(benchmark::kMillisecond)->UseRealTime();

struct BareLine {
    const ItemData* item;
    int count;
};

void BM_BareGainUse(benchmark::State& state) {
    World world;
    std::vector<std::string> ids;
    for (int i = 0; i < kItems; ++i)
        ids.push_back(ItemDatabase::GetIDFromItem(world.items[static_cast<size_t>(i)]));
    std::vector<BareLine> lines;
    std::map<std::string, int> stored;
    auto change = [&](size_t index, int delta) {
        const ItemData* item = world.items[index];
        auto line =
            std::find_if(lines.begin(), lines.end(), [item](const BareLine& l) { return l.item == item; });
        if (line == lines.end()) {
            lines.push_back({item, delta});
        } else if ((line->count += delta) <= 0) {
            lines.erase(line);
        }
        if ((stored[ids[index]] += delta) <= 0) stored.erase(ids[index]);
    };
    for (auto _ : state) {
        for (size_t i = 0; i < world.items.size(); ++i) {
            change(i, 2);
            change(i, -1);
            change(i, -1);
        }
        benchmark::DoNotOptimize(lines.data());
        benchmark::DoNotOptimize(stored.size());
    }
}
BENCHMARK(BM_BareGainUse)->Unit(benchmark::kMicrosecond);

void BM_FloorDurableWrites(benchmark::State& state) {
    std::string text;
    {
        World world;
        for (ItemData* item : world.items) Inventory::AddItem(item, 2);
        text = Inventory::saveChunk()->Serialize();
    }
    const fs::path folder = MakeFolder();
    const fs::path target = folder / "saving.slot1.inventory.sav";
    const fs::path temporary = folder / "saving.slot1.inventory.sav.tmp";
    for (auto _ : state) {
        for (int i = 0; i < 3 * kItems; ++i) {
            std::FILE* file = std::fopen(temporary.c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), file);
            std::fflush(file);
            ::fsync(::fileno(file));
            std::fclose(file);
            std::rename(temporary.c_str(), target.c_str());
            const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            ::fsync(folderFd);
            ::close(folderFd);
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_FloorDurableWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InventorySave(benchmark::State& state) {
    World world;
    for (ItemData* item : world.items) Inventory::AddItem(item, 2);
    SaveChunk& chunk = *Inventory::saveChunk();
    for (auto _ : state) {
        chunk.chunkSaveEvent().Invoke();
        std::string text = chunk.Serialize();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_InventorySave)->Unit(benchmark::kMicrosecond);

void BM_BareSave(benchmark::State& state) {
    World world;
    std::unordered_map<const ItemData*, std::string> idOf;
    std::vector<BareLine> lines;
    for (ItemData* item : world.items) {
        idOf[item] = ItemDatabase::GetIDFromItem(item);
        lines.push_back({item, 2});
    }
    for (auto _ : state) {
        std::vector<std::string> ids;
        std::vector<int32_t> counts;
        ids.reserve(lines.size());
        counts.reserve(lines.size());
        for (const BareLine& line : lines) {
            ids.push_back(idOf.find(line.item)->second);
            counts.push_back(line.count);
        }
        const nlohmann::json record = {{"itemIDs", ids}, {"counts", counts}};
        std::string text = record.dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_BareSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
