#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a file operation ended.
enum class StorageStatus : uint8_t {
    Ok,
    NotFound,     // nothing at that path (or not of the asked kind)
    InvalidPath,  // the path is not a plain relative path inside the root; nothing was touched
    Failed,       // the operating system refused or the operation was interrupted
    TooLarge,     // the file is larger than the read takes; nothing was read
};

struct StorageResult {
    StorageStatus status = StorageStatus::Ok;
    std::string message;  // empty on success; otherwise what failed, naming the path

    bool ok() const { return status == StorageStatus::Ok; }
    explicit operator bool() const { return ok(); }
};

// One entry of a folder listing. Links are reported as links, never followed.
struct StorageEntry {
    enum class Kind : uint8_t { File, Folder, Link, Other };
    std::string name;  // file name only
    Kind kind = Kind::Other;
};

// What a look at a file tells without reading it: enough to see that it was removed, replaced or
// written since an earlier look. Not a content check: a rewrite that keeps the file, its size and
// its times (within the file system's time resolution) goes unseen.
struct StorageFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;      // bytes
    int64_t modified = 0;  // last content change, nanoseconds since the epoch
    int64_t changed = 0;   // last change of content, name or attributes, nanoseconds since the epoch

    bool operator==(const StorageFileStamp&) const = default;
};

// The per-user persistent data folder of the current runtime and whole-file access inside it.
//
// Every path is relative to the root, with '/' between names: no empty names, no "." or "..", no
// leading '/', no '\\' and no NUL. A path that breaks the rule is refused (InvalidPath) and nothing
// is touched. Folders on the way are used only when they are real folders, not links, so nothing
// is ever read or written outside the root.
//
// The root is the runner's save folder, or the folder a test sets. A runtime whose root nobody set
// gets a fresh temporary folder, removed with the runtime, so a program that never chose a folder
// writes nowhere that lasts.
//
// Text is bytes: files are written exactly as given (UTF-8 without a byte-order mark). Reading
// decodes a leading byte-order mark (UTF-8, UTF-16 or UTF-32) to UTF-8 and drops it.
class Storage {
public:
    // Root
    static void SetRoot(const std::filesystem::path& root);  // absolute or relative to the working folder
    static std::filesystem::path root();                     // absolute
    static std::string persistentDataPath() { return root().string(); }

    // Files
    // The whole file, decoded (see above). A file larger than `maxSize` bytes is refused unread
    // (TooLarge), so a huge or sparse file never claims the memory its size announces.
    static constexpr size_t kMaxTextSize = 16 * 1024 * 1024;  // bytes; the default limit
    static StorageResult ReadText(std::string_view path, std::string& text, size_t maxSize = kMaxTextSize);
    // Replaces the whole file, or creates it: the text goes to a temporary file beside it (the
    // file's name + ".tmp"), is flushed to the disk, then renamed over the file, so the file holds
    // either its old or its new text at every moment. The folder must exist.
    static StorageResult WriteText(std::string_view path, std::string_view text);
    static StorageResult RemoveFile(std::string_view path);  // NotFound when there is no file
    static bool FileExists(std::string_view path);           // a regular file, not a link
    // The stamp of a regular file (links are not followed); NotFound when there is none. Not
    // counted as an operation by the failure injection, like the other looks.
    static StorageResult StampFile(std::string_view path, StorageFileStamp& stamp);

    // Folders
    static StorageResult CreateFolder(std::string_view path);  // with its parents; Ok when present
    static bool FolderExists(std::string_view path);           // a real folder, not a link
    // The folder's entries sorted by name (byte order); "." and ".." are left out.
    static StorageResult ListFolder(std::string_view path, std::vector<StorageEntry>& entries);

    // Path checks (the rule above), for callers that build paths from outside text.
    static bool IsValidPath(std::string_view path);

    // Failure injection, for tests of what an interrupted save leaves behind. File operations
    // (each open, write, flush, close, rename, remove, folder creation, listing and read) are
    // counted from the call on; the nth (1 = the next) fails. A failing write first writes half
    // its bytes, as a crash would. With `crash`, every operation after it fails too, as if the
    // program had stopped there. 0 switches injection off.
    static void FailNthOperation(int nth, bool crash = false);
    static int operationCount();  // operations since the last FailNthOperation (or since the start)
};

}  // namespace engine
