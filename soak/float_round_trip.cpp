// Every finite float through a save chunk's JSON and back, compared bit for bit.
//
// Saved positions, timers and settings are floats; one that reads back a step away drifts a little
// with every save and load. The suite samples the float range; this program walks all 2^32 bit
// patterns, in blocks of 2^16 (one block is one chunk record holding them as a real list), shared
// out to worker threads. It takes minutes, so it lives outside the suite: `./run soak`.
//
//   soak_float_round_trip [--threads N]   N workers (default: one per hardware thread)
//
// Exit code 0 when every float came back exactly, 1 when any did not (the first few are printed),
// 2 on a bad argument.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "progression/saving/save_chunk.h"

namespace {

constexpr uint32_t kBlockBits = 16;
constexpr uint32_t kBlocks = 1u << (32 - kBlockBits);
constexpr size_t kShownMismatches = 10;

struct Mismatch {
    uint32_t written;
    uint32_t read;  // equal to `written` when the block could not be read back at all
    std::string note;
};

struct Shared {
    std::atomic<uint32_t> nextBlock{0};
    std::atomic<uint64_t> checked{0};
    std::atomic<uint64_t> mismatches{0};
    std::atomic<uint32_t> blocksDone{0};
    std::mutex mutex;  // guards `shown`
    std::vector<Mismatch> shown;

    void Report(Mismatch mismatch) {
        mismatches.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard lock(mutex);
        if (shown.size() < kShownMismatches) shown.push_back(std::move(mismatch));
    }
};

void CheckBlock(uint32_t block, Shared& shared, std::vector<float>& values) {
    values.clear();
    const uint32_t first = block << kBlockBits;
    for (uint32_t low = 0; low < (1u << kBlockBits); ++low) {
        const float value = std::bit_cast<float>(first | low);
        if (std::isfinite(value)) values.push_back(value);
    }
    if (values.empty()) return;

    SaveChunk::SavableValues record;
    record.SetFloatArray("block", values);
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<SaveChunk::SavableValues> read =
        SaveChunk::SavableValues::FromJson(record.ToJson(), error, warnings);
    const std::vector<float>* back = read ? &read->GetFloatArray("block")->values : nullptr;
    if (!back || back->size() != values.size()) {
        shared.Report({first, first, read ? "the block read back with a different length" : error});
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t written = std::bit_cast<uint32_t>(values[i]);
        const uint32_t got = std::bit_cast<uint32_t>((*back)[i]);
        if (written != got) shared.Report({written, got, {}});
    }
    shared.checked.fetch_add(values.size(), std::memory_order_relaxed);
}

void Work(Shared& shared) {
    std::vector<float> values;
    values.reserve(1u << kBlockBits);
    while (true) {
        const uint32_t block = shared.nextBlock.fetch_add(1, std::memory_order_relaxed);
        if (block >= kBlocks) return;
        CheckBlock(block, shared, values);
        shared.blocksDone.fetch_add(1, std::memory_order_relaxed);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: soak_float_round_trip [--threads N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) {
            const long count = std::strtol(argv[++i], nullptr, 10);
            if (count < 1 || count > 1024) return Usage();
            threads = static_cast<unsigned>(count);
        } else {
            return Usage();
        }
    }

    std::printf("float round trip: all 2^32 bit patterns through a chunk record's JSON, %u threads\n",
                threads);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    Shared shared;
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back(Work, std::ref(shared));

    // Progress every tenth, so a long run shows it is alive.
    uint32_t reported = 0;
    while (reported < 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const uint32_t tenth = shared.blocksDone.load() * 10 / kBlocks;
        while (reported < tenth) {
            ++reported;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("  %3u%%  %.0f s\n", reported * 10, seconds);
            std::fflush(stdout);
        }
    }
    for (std::thread& worker : workers) worker.join();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const uint64_t mismatches = shared.mismatches.load();
    for (const Mismatch& m : shared.shown) {
        if (m.note.empty())
            std::printf("  MISMATCH 0x%08x (%.9g) read back as 0x%08x (%.9g)\n", m.written,
                        std::bit_cast<float>(m.written), m.read, std::bit_cast<float>(m.read));
        else
            std::printf("  MISMATCH block from 0x%08x: %s\n", m.written, m.note.c_str());
    }
    std::printf("float round trip: %llu finite floats checked, %llu mismatches, %.1f s\n",
                static_cast<unsigned long long>(shared.checked.load()),
                static_cast<unsigned long long>(mismatches), seconds);
    return mismatches == 0 ? 0 : 1;
}
