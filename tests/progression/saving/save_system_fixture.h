#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

    // A save file put in the folder as a hand edit or a damaged disk would leave it; the store reads
    // it at its next start.
    void WriteSaveFile(const std::string& key, std::string_view text) const {
        std::filesystem::create_directories(folder / "Save");
        std::ofstream(folder / "Save" / (key + ".sav"), std::ios::binary | std::ios::trunc) << text;
    }
    // A save file the store cannot read: larger than any it reads (sparse, so it costs no disk).
    void WriteUnreadableSaveFile(const std::string& key) const {
        WriteSaveFile(key, "");
        std::filesystem::resize_file(folder / "Save" / (key + ".sav"), PlayerPrefs::kMaxFileSize + 1);
    }

    std::filesystem::path folder;
};

// Chunk texts as stored: `fill` sets the values, the rest is the chunk's own JSON form, so a case
// differs from a sound save only where it says.
inline std::string ChunkText(const std::function<void(SaveChunk::SavableValues&)>& fill) {
    SaveChunk::SavableValues values;
    fill(values);
    return values.ToJson();
}
// The text without one of its sixteen members (their values are arrays).
inline std::string WithoutMember(std::string text, std::string_view member) {
    const std::string name = "\"" + std::string(member) + "\":";
    size_t begin = text.find(name);
    if (begin == std::string::npos) return text;
    size_t end = begin + name.size();
    int depth = 0;
    bool inText = false;
    do {
        const char c = text[end++];
        if (inText) {
            if (c == '\\')
                ++end;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    } while (depth > 0 && end < text.size());
    if (text[end] == ',')
        ++end;
    else if (text[begin - 1] == ',')
        --begin;
    text.erase(begin, end - begin);
    return text;
}
// The text with `member` written a second time, last: the first one must still be what loads.
inline std::string WithRepeatedMember(std::string text, std::string_view member, std::string_view value) {
    text.insert(text.size() - 1, ",\"" + std::string(member) + "\":" + std::string(value));
    return text;
}

// The one warning a refused, clamped, missing or repeated stored value gives: it names where the
// value was stored and its name, and says what is kept.
inline void ExpectOneLoadWarning(const engine::LogCapture& log, std::string_view where, std::string_view key,
                                 std::string_view kept) {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one warning, naming " << where << " and " << key;
    const std::string prefix = std::string(where) + ": \"" + std::string(key) + "\"";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, prefix), 1) << prefix;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, kept), 1) << kept;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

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
        chunk.chunkLoadFailedEvent().AddListener(
            [this](SaveChunk::LoadFailure failure) { failures.push_back(failure); });
    }

    SaveChunk chunk;
    int32_t coins = 0;
    std::string name;
    int saves = 0;
    int loads = 0;
    std::vector<SaveChunk::LoadFailure> failures;
};

}  // namespace veyran::testing
