#pragma once

#include <filesystem>

#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"

namespace engine {

// The storage state of one runtime: its root and the failure injection. Reached through the
// Storage facade (storage.h).
class StorageService final : public Service {
public:
    StorageService();
    ~StorageService() override;

    const std::filesystem::path& root();
    void SetRoot(const std::filesystem::path& root);

    // Counts one file operation; false (with `result` filled) when it is the one to fail.
    bool Begin(const char* operation, const std::filesystem::path& path, StorageResult& result);
    void FailNth(int nth, bool crash) {
        failNth_ = nth;
        crash_ = crash;
        crashed_ = false;
        count_ = 0;
    }
    int count() const { return count_; }
    // Whether the operation just begun is the injected failure of a write (to tear it).
    bool tearing() const { return tearing_; }

private:
    std::filesystem::path root_;
    bool ownsRoot_ = false;  // a temporary root made for a runtime nobody gave one; removed with it
    int failNth_ = 0;        // the operation to fail, counted from FailNth; 0: none
    bool crash_ = false;     // after the failing operation, all fail
    bool crashed_ = false;
    bool tearing_ = false;
    int count_ = 0;
};

}  // namespace engine
