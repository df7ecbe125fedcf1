/*
 * Reads, writes, lists and removes files and folders below one root folder, reporting failures as
 * a status with a message. A path is split into names, each name is checked, and Resolve joins
 * them to the root held by StorageService, refusing any link on the way. Kinds come from lstat, so
 * a link is seen as a link and not as its target. Most steps that touch the disk first ask
 * StorageService::Begin, and a refusal there ends the call with the result Begin was given. Writes
 * go through a temporary file and a rename, and reads are decoded to UTF-8.
 */
#include "engine/storage/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/regular_file.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/detail/storage_service.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

StorageResult Invalid(std::string_view path) {
    return {StorageStatus::InvalidPath,
            fmt::format("\"{}\" is not a plain relative path inside the persistent data folder", path)};
}

// ENOENT becomes NotFound and any other error number becomes Failed. The number comes in as an
// argument, so the formatting here cannot disturb it by changing errno.
StorageResult SystemFailure(const char* operation, const fs::path& path, int error) {
    return {error == ENOENT ? StorageStatus::NotFound : StorageStatus::Failed,
            fmt::format("{} \"{}\" failed: {}", operation, path.string(), std::strerror(error))};
}

// ".." would climb out of the root, and a NUL would cut the path short in the C calls that receive
// it. A slash needs no test because SplitPath has already cut the text at each one.
bool IsValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The names of a valid path ("" gives none: the root itself).
bool SplitPath(std::string_view path, std::vector<std::string_view>& names) {
    // The names are views into the caller's text and must not outlive it. After a false return
    // they hold only the names before the bad one.
    names.clear();
    if (path.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        // Doubled, leading and trailing slashes all give an empty name, which is refused: "a//b"
        // yields "a" and then "", and "/a" yields "" at once. An absolute path therefore never
        // gets through.
        const std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (!IsValidName(name)) return false;
        names.push_back(name);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// Unknown means lstat failed for a reason other than absence, such as a folder that may not be
// searched; it must not be taken for Missing.
enum class Kind { Missing, File, Folder, Link, Other, Unknown };

// Uses lstat rather than stat so that a link in the last place is reported as Link. `error` is
// written only when lstat fails.
Kind KindAt(const fs::path& path, int* error = nullptr) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (error) *error = errno;
        // ENOTDIR means an earlier part of the path is not a folder, so nothing can exist at this
        // path either.
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unknown;
    }
    if (S_ISLNK(info.st_mode)) return Kind::Link;
    if (S_ISREG(info.st_mode)) return Kind::File;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    return Kind::Other;
}

// The absolute path of a valid `path`, after checking that every folder on the way that exists is a
// real folder (a link there could lead out of the root). `allowRoot`: "" names the root itself.
bool Resolve(std::string_view path, bool allowRoot, fs::path& resolved, StorageResult& result) {
    std::vector<std::string_view> names;
    if (!SplitPath(path, names) || (names.empty() && !allowRoot)) {
        result = Invalid(path);
        return false;
    }
    // From here on `resolved` grows by one name per turn, and each folder is checked before the
    // next name is added. The root itself is not checked.
    resolved = Runtime::Current().Get<StorageService>().root();
    for (size_t i = 0; i < names.size(); ++i) {
        resolved /= std::string(names[i]);
        // The last name is left unchecked, since callers differ in what they accept there. For
        // "a/b/c.txt" the folders a and a/b are looked at, and c.txt is not.
        if (i + 1 == names.size()) break;
        const Kind kind = KindAt(resolved);
        // A missing folder passes, so that CreateFolder can make it and the other calls can report
        // it in their own way.
        if (kind == Kind::Folder || kind == Kind::Missing) continue;
        result = {StorageStatus::InvalidPath,
                  fmt::format("\"{}\" is not a folder (links are not followed)", resolved.string())};
        return false;
    }
    return true;
}

// Appends code point `c` to `out` as UTF-8; bad code points become U+FFFD.
void AppendUtf8(uint32_t c, std::string& out) {
    // Surrogates and values above 0x10FFFF have no UTF-8 form, so after this line the branches
    // below see only encodable values.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch: the top 4 bits give 0xE2, the middle 6 give 0x82 and the low 6
        // give 0xAC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A leading byte-order mark decides the encoding; the text comes out as UTF-8 without it.
std::string DecodeText(std::string bytes) {
    // The cast to an unsigned byte keeps values from 0x80 up from turning negative where char is
    // signed, which would spoil the comparisons and shifts below.
    const auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const auto starts = [&](std::initializer_list<uint8_t> mark) {
        if (bytes.size() < mark.size()) return false;
        size_t i = 0;
        for (uint8_t b : mark)
            if (at(i++) != b) return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) return bytes.substr(3);
    // UTF-32 has to be tested before UTF-16: its little-endian mark FF FE 00 00 begins with the
    // UTF-16 mark FF FE.
    const bool utf32le = starts({0xFF, 0xFE, 0x00, 0x00});
    const bool utf32be = starts({0x00, 0x00, 0xFE, 0xFF});
    std::string out;
    if (utf32le || utf32be) {
        // Starts after the 4-byte mark; one to three bytes left over at the end are dropped.
        for (size_t i = 4; i + 3 < bytes.size(); i += 4) {
            // The byte shifted by 24 is widened to uint32_t first, because a promoted int could
            // not hold a top byte of 0x80 or more.
            const uint32_t c = utf32le ? at(i) | at(i + 1) << 8 | at(i + 2) << 16 | uint32_t(at(i + 3)) << 24
                                       : uint32_t(at(i)) << 24 | at(i + 1) << 16 | at(i + 2) << 8 | at(i + 3);
            AppendUtf8(c, out);
        }
        return out;
    }
    const bool utf16le = starts({0xFF, 0xFE});
    const bool utf16be = starts({0xFE, 0xFF});
    // Without a mark the bytes are returned as they are, with no check that they are valid UTF-8.
    if (!utf16le && !utf16be) return bytes;
    const auto unit = [&](size_t i) -> uint32_t {
        return utf16le ? at(i) | at(i + 1) << 8 : at(i) << 8 | at(i + 1);
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        // A high surrogate counts only with a low one right after it. Alone, it goes to AppendUtf8
        // and becomes U+FFFD, and the unit after it is read on its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // skips the low half just used.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(c, out);
    }
    return out;
}

// Writes all of `text` to `fd`; false with errno set on failure.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // write may take fewer bytes than offered, so the loop goes on with the rest until nothing
        // is left. Empty text succeeds without a call.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal arrived before any byte was written, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

// CreateFolder("") creates a missing root; until the root is a folder, WriteText answers NotFound.
void Storage::SetRoot(const fs::path& root) {
    Runtime::Current().Get<StorageService>().SetRoot(root);
}

fs::path Storage::root() {
    return Runtime::Current().Get<StorageService>().root();
}

// Judges only the spelling and never looks at the disk. SplitPath accepts "" as the root, so it is
// refused here separately.
bool Storage::IsValidPath(std::string_view path) {
    std::vector<std::string_view> names;
    return !path.empty() && SplitPath(path, names);
}

// `text` is assigned only after both the read and the decoding have succeeded, so on any failure
// the caller keeps what it had. `maxSize` limits the bytes in the file, not the decoded text.
StorageResult Storage::ReadText(std::string_view path, std::string& text, size_t maxSize) {
    StorageResult result;
    fs::path file;
    if (!Resolve(path, false, file, result)) return result;
    StorageService& service = Runtime::Current().Get<StorageService>();
    if (!service.Begin("read", file, result)) return result;
    std::string bytes;
    const RegularFileRead read = ReadRegularFile(file.string(), maxSize, bytes, false);
    const auto tooLarge = [&](uint64_t size, bool atLeast) {
        return StorageResult{StorageStatus::TooLarge, "\"" + file.string() + "\" is " +
                                                          (atLeast ? "over " : "") + std::to_string(size) +
                                                          " bytes, more than the " + std::to_string(maxSize) +
                                                          " a read takes; it is not read"};
    };
    switch (read.status) {
        case RegularFileStatus::Read:
            break;
        case RegularFileStatus::OpenFailed:
            // Resolve does not check the last name, so a link there shows up only now, as ELOOP
            // from the open.
            if (read.error == ELOOP)
                return {StorageStatus::NotFound, fmt::format("\"{}\" is a link, not a file", file.string())};
            return SystemFailure("read", file, read.error);
        case RegularFileStatus::StatFailed:
        case RegularFileStatus::NotRegular:
            return {StorageStatus::NotFound, fmt::format("\"{}\" is not a regular file", file.string())};
        case RegularFileStatus::TooLarge:
            return tooLarge(read.size, false);
        case RegularFileStatus::GrewTooLarge:
            return tooLarge(maxSize, true);
        case RegularFileStatus::ReadFailed:
            return SystemFailure("read", file, read.error);
        case RegularFileStatus::OutOfMemory:
            return {StorageStatus::Failed, "reading \"" + file.string() + "\" ran out of memory"};
    }
    // Decoding needs memory of its own and can grow the text: a UTF-16 unit of 2 bytes may become
    // 3 bytes of UTF-8.
    try {
        text = DecodeText(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return {StorageStatus::Failed, "decoding \"" + file.string() + "\" ran out of memory"};
    }
    return {};
}

// The order is write, flush, close, rename. Flushing before the rename keeps the file's name from
// pointing at text that has not reached the disk, and until the rename the old file stays
// untouched.
StorageResult Storage::WriteText(std::string_view path, std::string_view text) {
    StorageResult result;
    fs::path file;
    if (!Resolve(path, false, file, result)) return result;
    const fs::path folder = file.parent_path();
    // Missing folders are not created here, so CreateFolder has to come first. For a path of one
    // name the folder checked is the root.
    if (KindAt(folder) != Kind::Folder)
        return {StorageStatus::NotFound, fmt::format("the folder \"{}\" does not exist", folder.string())};
    // A link at this place is not refused: the rename replaces the link itself and leaves its
    // target alone.
    if (KindAt(file) == Kind::Folder)
        return {StorageStatus::Failed, fmt::format("\"{}\" is a folder; it is not replaced", file.string())};
    StorageService& service = Runtime::Current().Get<StorageService>();
    // The temporary file lies in the same folder as its target because rename cannot move a file
    // between file systems.
    fs::path temporary = file;
    temporary += ".tmp";

    // A temporary file left by an interrupted write (or anything planted under its name) goes
    // first: the new one is created exclusively, so a link there can never redirect the text.
    if (!service.Begin("remove", temporary, result)) return result;
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return SystemFailure("remove", temporary, errno);

    // Cleans up after a failed step and returns that step's failure, built before the cleanup can
    // change errno. `fd` is -1 once close has been called, so a descriptor is not closed twice. If
    // Begin refuses the removal, the temporary file stays until the next write to the same path
    // removes it.
    const auto abandon = [&](int fd, StorageResult failure) {
        if (fd >= 0) ::close(fd);
        StorageResult ignored;
        if (service.Begin("remove", temporary, ignored)) ::unlink(temporary.c_str());
        failure.message += fmt::format("; \"{}\" keeps its previous text", file.string());
        return failure;
    };

    if (!service.Begin("open", temporary, result)) return result;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Nothing was created by this call, so there is nothing for abandon to remove.
    if (fd < 0) return SystemFailure("open", temporary, errno);

    if (!service.Begin("write", temporary, result)) {
        // With tearing() on, a refused write still puts the first half of the text into the
        // temporary file, for example 5 of 11 bytes, as a write cut short would.
        if (service.tearing()) (void)WriteAll(fd, text.substr(0, text.size() / 2));
        return abandon(fd, result);
    }
    if (!WriteAll(fd, text)) return abandon(fd, SystemFailure("write", temporary, errno));

    if (!service.Begin("flush", temporary, result)) return abandon(fd, result);
    if (::fsync(fd) != 0) return abandon(fd, SystemFailure("flush", temporary, errno));

    if (!service.Begin("close", temporary, result)) return abandon(fd, result);
    if (::close(fd) != 0) return abandon(-1, SystemFailure("close", temporary, errno));

    if (!service.Begin("rename", file, result)) return abandon(-1, result);
    // This is the last step abandon can undo. After it the file holds the new text, so a refused
    // folder flush returns its result without the note about previous text.
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return abandon(-1, SystemFailure("rename", file, errno));

    // The rename itself reaches the disk only with the folder.
    if (!service.Begin("flush folder", folder, result)) return result;
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

StorageResult Storage::RemoveFile(std::string_view path) {
    StorageResult result;
    fs::path file;
    if (!Resolve(path, false, file, result)) return result;
    // Only Missing and Folder are turned away. A link is removed itself, not its target, and for
    // Unknown the unlink below reports the actual error.
    const Kind kind = KindAt(file);
    if (kind == Kind::Missing)
        return {StorageStatus::NotFound, fmt::format("\"{}\" does not exist", file.string())};
    if (kind == Kind::Folder)
        return {StorageStatus::Failed, fmt::format("\"{}\" is a folder", file.string())};
    if (!Runtime::Current().Get<StorageService>().Begin("remove", file, result)) return result;
    if (::unlink(file.c_str()) != 0) return SystemFailure("remove", file, errno);
    return {};
}

// An invalid path, a link and a path that cannot be examined all give false, just like a missing
// file.
bool Storage::FileExists(std::string_view path) {
    StorageResult result;
    fs::path file;
    return Resolve(path, false, file, result) && KindAt(file) == Kind::File;
}

// WriteText always brings in a newly created file, so the inode differs from that of the file it
// replaced even when size and times happen to match.
StorageResult Storage::StampFile(std::string_view path, StorageFileStamp& stamp) {
    StorageResult result;
    fs::path file;
    if (!Resolve(path, false, file, result)) return result;
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) return SystemFailure("look at", file, errno);
    if (!S_ISREG(info.st_mode))
        return {StorageStatus::NotFound, "\"" + file.string() + "\" is not a regular file"};
    // Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2,000,000,005. The
    // widening comes before the multiplication so that it is done in 64 bits.
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    stamp = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
             static_cast<int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
    return {};
}

// Creates every missing level in turn, and "" creates just the root. Levels made before a failure
// are left in place, and calling again for an existing folder succeeds.
StorageResult Storage::CreateFolder(std::string_view path) {
    StorageResult result;
    fs::path folder;
    if (!Resolve(path, true, folder, result)) return result;
    StorageService& service = Runtime::Current().Get<StorageService>();
    const fs::path& root = service.root();
    if (KindAt(root) != Kind::Folder) {
        if (!service.Begin("create folder", root, result)) return result;
        std::error_code error;
        fs::create_directories(root, error);
        // An error does not matter if the root is a folder by now, for instance because another
        // process created it meanwhile.
        if (error && KindAt(root) != Kind::Folder)
            return {StorageStatus::Failed,
                    fmt::format("create folder \"{}\" failed: {}", root.string(), error.message())};
    }
    std::vector<std::string_view> names;
    // Resolve has already accepted this path, so the split cannot fail here.
    SplitPath(path, names);
    fs::path current = root;
    for (const std::string_view name : names) {
        current /= std::string(name);
        int error = 0;
        // Each level is looked at again just before use, including the last one, which Resolve
        // does not check.
        const Kind kind = KindAt(current, &error);
        if (kind == Kind::Folder) continue;
        if (kind != Kind::Missing)
            return {
                StorageStatus::Failed,
                fmt::format("\"{}\" exists and is not a folder (links are not followed)", current.string())};
        if (!service.Begin("create folder", current, result)) return result;
        // EEXIST means the name appeared between the look above and this call, and it is not
        // treated as a failure.
        if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST)
            return SystemFailure("create folder", current, errno);
    }
    return {};
}

bool Storage::FolderExists(std::string_view path) {
    StorageResult result;
    fs::path folder;
    return Resolve(path, true, folder, result) && KindAt(folder) == Kind::Folder;
}

StorageResult Storage::ListFolder(std::string_view path, std::vector<StorageEntry>& entries) {
    // Cleared before any check, so a failed call leaves an empty list rather than an old one.
    entries.clear();
    StorageResult result;
    fs::path folder;
    if (!Resolve(path, true, folder, result)) return result;
    if (KindAt(folder) != Kind::Folder)
        return {StorageStatus::NotFound, fmt::format("\"{}\" is not a folder", folder.string())};
    if (!Runtime::Current().Get<StorageService>().Begin("list", folder, result)) return result;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return SystemFailure("list", folder, errno);
    while (const dirent* entry = ::readdir(dir)) {
        // The name is copied because the next readdir may overwrite the entry it points into.
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        StorageEntry item{name, StorageEntry::Kind::Other};
        // An entry that vanishes before it is looked at, or cannot be examined, stays in the list
        // as Other.
        switch (KindAt(folder / name)) {
            case Kind::File:
                item.kind = StorageEntry::Kind::File;
                break;
            case Kind::Folder:
                item.kind = StorageEntry::Kind::Folder;
                break;
            case Kind::Link:
                item.kind = StorageEntry::Kind::Link;
                break;
            default:
                break;
        }
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    // readdir promises no order, so sorting makes the result repeatable. Names compare byte by
    // byte, which puts "B" before "a".
    std::sort(entries.begin(), entries.end(),
              [](const StorageEntry& a, const StorageEntry& b) { return a.name < b.name; });
    return {};
}

void Storage::FailNthOperation(int nth, bool crash) {
    Runtime::Current().Get<StorageService>().FailNth(nth, crash);
}

int Storage::operationCount() {
    return Runtime::Current().Get<StorageService>().count();
}

}  // namespace engine
