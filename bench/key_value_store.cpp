// The key-value file store: a flush of a slot's worth of keys (18 keys of about 2 KB) and the read
// of the folder at start-up, each beside the floor of doing the same file work with plain system
// calls. The flush floor writes each file the same durable way (temporary file, flushed to the
// disk, renamed over), so the ratio is the store's own cost: key checks, path checks, copies.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"
#include "progression/saving/player_prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 18;

std::string KeyAt(int i) {
    return i == 0 ? "slot" : i == 1 ? "saving.slots.slot1" : "saving.slot1.chunk" + std::to_string(i);
}
std::string TextAt(int i) {
    std::string text = R"({"boolIDs":[],"intIDs":[)";
    while (text.size() < 2000)
        text += "\"Entry" + std::to_string(i) + "." + std::to_string(text.size()) + "\",";
    text.back() = ']';
    return text + "}";
}

// A runtime over a fresh temporary folder holding the store's keys in memory (and on disk).
class Fixture {
public:
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "veyran-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
        engine::Storage::SetRoot(folder_);
        PlayerPrefs::Initialize();
        for (int i = 0; i < kKeys; ++i) {
            PlayerPrefs::SetString(KeyAt(i), TextAt(i));
            texts_.push_back(TextAt(i));
            files_.push_back((folder_ / "Save" / (KeyAt(i) + ".sav")).string());
        }
        PlayerPrefs::Save();
    }
    ~Fixture() {
        runtime_.reset();
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    const std::vector<std::string>& files() const { return files_; }
    const std::vector<std::string>& texts() const { return texts_; }
    fs::path save() const { return folder_ / "Save"; }

private:
    engine::LogCapture log_;
    std::unique_ptr<engine::Runtime> runtime_ = std::make_unique<engine::Runtime>();
    fs::path folder_;
    std::vector<std::string> files_;
    std::vector<std::string> texts_;
};

void BM_StoreFlush(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::Save());
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond);

void BM_FloorDurableReplace(benchmark::State& state) {
    Fixture fixture;
    const std::string folder = fixture.save().string();
    for (auto _ : state) {
        for (size_t i = 0; i < fixture.files().size(); ++i) {
            const std::string temporary = fixture.files()[i] + ".tmp";
            ::unlink(temporary.c_str());
            const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            benchmark::DoNotOptimize(::write(fd, fixture.texts()[i].data(), fixture.texts()[i].size()));
            ::fsync(fd);
            ::close(fd);
            ::rename(temporary.c_str(), fixture.files()[i].c_str());
            const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::fsync(dir);
            ::close(dir);
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_FloorDurableReplace)->Unit(benchmark::kMicrosecond);

void BM_StoreStartUpRead(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        PlayerPrefs::ResetState();
        PlayerPrefs::Initialize();
        benchmark::DoNotOptimize(PlayerPrefs::buffer().size());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StoreStartUpRead)->Unit(benchmark::kMicrosecond);

void BM_FloorReadFolder(benchmark::State& state) {
    Fixture fixture;
    const std::string folder = fixture.save().string();
    std::vector<std::string> texts(kKeys);
    char buffer[16384];
    for (auto _ : state) {
        DIR* dir = ::opendir(folder.c_str());
        size_t n = 0;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            const int fd = ::open((folder + "/" + entry->d_name).c_str(), O_RDONLY | O_CLOEXEC);
            std::string& text = texts[n++ % kKeys];
            text.clear();
            for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
            ::close(fd);
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_FloorReadFolder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
