// Saving the whole slot on the desktop back end: 16 chunks of the sizes a late-game save has
// (custom values, missions, collectables, points of interest, the player, the options ...), beside
// the floor of writing the same files' bytes once each with plain stdio. A second floor does each
// write the way the store does (temporary file, flushed to the disk, renamed over), so the ratio
// between the two floors is the price of crash safety and the rest is the save system's own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/player_prefs.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

namespace {

namespace fs = std::filesystem;

// The stored names of a late game: dotted custom-value names, mission and pickup identifiers.
std::vector<std::string> Names(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + ".Region" + std::to_string(i % 3) + ".Entry" + std::to_string(i));
    return names;
}
std::vector<int32_t> Ints(int count, int32_t scale) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back((i * 7919) % scale);
    return values;
}

// One chunk's content: the lists it keeps and how long they are.
void Fill(SaveChunk::SavableValues& v, const std::string& id) {
    if (id == "options") {
        for (int i = 0; i < 24; ++i) v.SetInt("Option" + std::to_string(i), i % 4);
        for (int i = 0; i < 6; ++i) v.SetFloat("Volume" + std::to_string(i), 0.1f * static_cast<float>(i));
        v.SetInt("language", 2);
    } else if (id == "customValues") {
        v.SetStringArray("keys", Names("Mission", 180));
        v.SetIntArray("values", Ints(180, 5));
    } else if (id == "missions") {
        v.SetStringArray("ids", Names("Quest", 45));
        v.SetIntArray("states", Ints(45, 3));
        v.SetBoolArray("news", std::vector<bool>(45, false));
        v.SetString("selectedID", "Quest.Region1.Entry12");
    } else if (id == "collectables" || id == "poi") {
        v.SetStringArray("ids", Names(id, 150));
        v.SetIntArray("states", Ints(150, 3));
    } else if (id == "Jory") {
        v.SetFloatArray("Position", std::vector<float>{12.5f, 3.0f, -40.25f});
        v.SetBoolArray("AliensUnlocked", std::vector<bool>(12, true));
        v.SetInt("CurrentAlien", 3);
        for (const char* side : {"LeftFavorite", "RightFavorite", "UpFavorite", "DownFavorite"})
            v.SetString(side, "Cinderjaw");
    } else {
        // The owned lists of the economy and the world: items, trinkets, records, camps, doors ...
        v.SetStringArray("ids", Names(id, 40));
        v.SetIntArray("counts", Ints(40, 99));
        v.SetInt("total", 1234);
    }
}

const std::vector<std::string> kChunks = {
    "options", "inventory",    "coins",      "merchant", "treasuremaps", "trinkets",     "records",  "stats",
    "poi",     "collectables", "enemycamps", "thrum",    "whitebox",     "customValues", "missions", "Jory"};

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "veyran-bench-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A runtime with the save system started on its own folder and the 16 chunks registered.
struct SaveWorld {
    SaveWorld() {
        engine::Storage::SetRoot(folder);
        Corvo::Common::Platform::Platform::Initialize();
        PlayerPrefs::Initialize();
        Saving::InitializeSaving();
        for (const std::string& id : kChunks) {
            chunks.push_back(std::make_unique<SaveChunk>(id));
            Fill(chunks.back()->savableValues(), id);
            Saving::AddSaveChunk(*chunks.back());
        }
        runtime->StepFrames(1, 0.02f);  // the back end is ready: the slot becomes active
        if (!Saving::activeSlot()) std::abort();
    }
    ~SaveWorld() {
        chunks.clear();
        runtime.reset();
        fs::remove_all(folder);
    }
    // The slot's files as one save leaves them: name -> bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder / "Save")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    engine::LogCapture log;  // kept off the console
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    fs::path folder = MakeFolder();
    std::vector<std::unique_ptr<SaveChunk>> chunks;
};

int64_t Bytes(const std::map<std::string, std::string>& files) {
    int64_t bytes = 0;
    for (const auto& [name, text] : files) bytes += static_cast<int64_t>(text.size());
    return bytes;
}

// Every chunk changed since the last save (the case a whole-slot save is for): all 16 chunk files
// are written again.
void BM_SaveActiveSlot(benchmark::State& state) {
    SaveWorld world;
    Saving::SaveActiveSlot();
    const auto files = world.Files();
    int32_t generation = 0;
    for (auto _ : state) {
        ++generation;
        for (auto& chunk : world.chunks) chunk->savableValues().SetInt("generation", generation);
        Saving::SaveActiveSlot();
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["slotBytes"] = static_cast<double>(Bytes(files));
    state.SetBytesProcessed(state.iterations() * Bytes(files));
}
BENCHMARK(BM_SaveActiveSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing changed since the last save: the store finds every file already holding its text.
void BM_SaveActiveSlotUnchanged(benchmark::State& state) {
    SaveWorld world;
    Saving::SaveActiveSlot();
    for (auto _ : state) Saving::SaveActiveSlot();
}
BENCHMARK(BM_SaveActiveSlotUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the slot's files, each written once with stdio.
void BM_FloorStdioSameFiles(benchmark::State& state) {
    std::map<std::string, std::string> files;
    {
        SaveWorld world;
        Saving::SaveActiveSlot();
        files = world.Files();
    }
    const fs::path folder = MakeFolder();
    for (auto _ : state) {
        for (const auto& [name, text] : files) {
            std::FILE* file = std::fopen((folder / name).c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
    }
    fs::remove_all(folder);
    state.SetBytesProcessed(state.iterations() * Bytes(files));
}
BENCHMARK(BM_FloorStdioSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files written once each as the store writes one: temporary file, flushed to the disk,
// renamed over the old one.
void BM_FloorStdioSameFilesDurable(benchmark::State& state) {
    std::map<std::string, std::string> files;
    {
        SaveWorld world;
        Saving::SaveActiveSlot();
        files = world.Files();
    }
    const fs::path folder = MakeFolder();
    for (auto _ : state) {
        for (const auto& [name, text] : files) {
            const fs::path target = folder / name;
            const fs::path temporary = folder / (name + ".tmp");
            std::FILE* file = std::fopen(temporary.c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), file);
            std::fflush(file);
            ::fsync(::fileno(file));
            std::fclose(file);
            std::rename(temporary.c_str(), target.c_str());
        }
    }
    fs::remove_all(folder);
    state.SetBytesProcessed(state.iterations() * Bytes(files));
}
BENCHMARK(BM_FloorStdioSameFilesDurable)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the save system adds before the disk: every chunk's save event and JSON text, no writing.
void BM_SerializeAllChunks(benchmark::State& state) {
    SaveWorld world;
    for (auto _ : state) {
        for (const auto& chunk : world.chunks) {
            std::string text = chunk->Serialize();
            benchmark::DoNotOptimize(text.data());
        }
    }
}
BENCHMARK(BM_SerializeAllChunks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
