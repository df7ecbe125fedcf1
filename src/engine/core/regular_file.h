#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// How a bounded read of a regular file ended.
enum class RegularFileStatus {
    Read,          // the whole file is in the content
    OpenFailed,    // `error` says why (ELOOP: a link, when links are not followed)
    StatFailed,    // the open file could not be asked what it is; `error` says why
    NotRegular,    // a folder, a pipe, a device, a socket; `mode` says which
    TooLarge,      // `size` bytes, more than the limit; nothing was read
    GrewTooLarge,  // it grew past the limit while it was read
    ReadFailed,    // a read failed part way; `error` says why
    OutOfMemory,   // the content could not be held
};

struct RegularFileRead {
    RegularFileStatus status = RegularFileStatus::Read;
    int error = 0;      // errno, for OpenFailed, StatFailed and ReadFailed
    mode_t mode = 0;    // the file's type bits, for NotRegular
    uint64_t size = 0;  // the size it had when opened, for TooLarge
};

// Reads the whole of the regular file at `path` into `content` (appended to), refusing anything
// else and anything over `maxSize` bytes. The file is opened without waiting, so that a named pipe
// nobody writes cannot hold the open for ever, and what it is and how long is asked of the open file,
// so that nothing can be swapped in between; the size found then is no promise, and a file that grows
// past the limit while it is read is refused too. `followLinks` false refuses a link at `path` itself.
RegularFileRead ReadRegularFile(const std::string& path, size_t maxSize, std::string& content,
                                bool followLinks);

}  // namespace engine
