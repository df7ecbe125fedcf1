/*
 * Supplies a runtime's storage folder and decides which file operation fails on purpose. The
 * folder is settled on the first call of root() unless SetRoot named one before, and only a
 * temporary folder made here is ever deleted.
 */
#include "engine/storage/detail/storage_service.h"

#include <stdlib.h>

#include <cstring>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace fs = std::filesystem;

StorageService::StorageService() = default;

StorageService::~StorageService() {
    if (ownsRoot_) {
        std::error_code error;
        fs::remove_all(root_, error);
    }
}

const fs::path& StorageService::root() {
    if (root_.empty()) {
        std::error_code error;
        fs::path base = fs::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / "veyran-storage-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            root_ = pattern;
            ownsRoot_ = true;
        } else {
            // Nothing usable: every operation then fails on the missing folder, and says where.
            root_ = base / "veyran-storage-unavailable";
        }
    }
    return root_;
}

void StorageService::SetRoot(const fs::path& root) {
    // Must run before root_ is overwritten, while it still names the temporary folder.
    if (ownsRoot_) {
        std::error_code error;
        fs::remove_all(root_, error);
        ownsRoot_ = false;
    }
    root_ = fs::absolute(root).lexically_normal();
    // A trailing separator would make the root "folder/" and every path under it "folder//x".
    if (!root_.has_filename() && root_.has_parent_path() && root_ != root_.root_path())
        root_ = root_.parent_path();
}

// After FailNth(3, true) operations 1 and 2 pass, and 3 and all later ones fail; with false, 4
// passes again.
bool StorageService::Begin(const char* operation, const fs::path& path, StorageResult& result) {
    ++count_;
    tearing_ = false;
    const bool fail = crashed_ || (failNth_ > 0 && count_ == failNth_);
    if (!fail) return true;
    // Tested before crashed_ is set below, so only the write that triggers the failure is torn,
    // not those refused after it.
    if (!crashed_ && std::strcmp(operation, "write") == 0) tearing_ = true;
    if (crash_) crashed_ = true;
    result = {StorageStatus::Failed, fmt::format("{} \"{}\" was interrupted", operation, path.string())};
    return false;
}

}  // namespace engine
