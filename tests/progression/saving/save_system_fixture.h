#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/player_prefs.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "support/runtime_fixture.h"

namespace veyran::testing {

// The save system on the desktop back end over a persistent data folder that the test owns, so a
// test can tear the runtime down and start a new one on the same folder, as a second launch would.
class SaveSystemTest : public RuntimeTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "veyran-saving-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Storage::SetRoot(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The start-up hooks the save system rests on, in their phases: registry, key-value store, save
    // manager. The slot becomes active a frame later, when the back end reports its storage ready.
    static void StartSaveSystem() {
        Corvo::Common::Platform::Platform::Initialize();
        PlayerPrefs::Initialize();
        Saving::InitializeSaving();
    }
    void StartAndActivate() {
        StartSaveSystem();
        StepFrames(1);
        ASSERT_NE(Saving::activeSlot(), nullptr);
    }
    // A new launch on the same folder. The caller drops its chunks first.
    void Relaunch() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        engine::Storage::SetRoot(folder);
    }

    static Corvo::Common::Platform::PlatformSerialization& backEnd() { return *Saving::platformSerializer(); }

    // The save folder as files on disk: file name -> whole text.
    std::map<std::string, std::string> SaveFiles() const {
        std::map<std::string, std::string> files;
        const std::filesystem::path save = folder / "Save";
        if (!std::filesystem::is_directory(save)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(save)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    std::filesystem::path folder;
};

// A chunk owner as the game's managers are: it writes its state on the chunk's save event and
// reads it on its load event, counting both.
struct ChunkOwner {
    explicit ChunkOwner(std::string id) : chunk(std::move(id)) {
        chunk.chunkSaveEvent().AddListener([this] {
            ++saves;
            chunk.savableValues().SetInt("Coins", coins);
            chunk.savableValues().SetString("Name", name);
        });
        chunk.chunkLoadEvent().AddListener([this] {
            ++loads;
            coins = chunk.savableValues().GetInt("Coins");
            name = chunk.savableValues().GetString("Name");
        });
    }

    SaveChunk chunk;
    int32_t coins = 0;
    std::string name;
    int saves = 0;
    int loads = 0;
};

}  // namespace veyran::testing
