/*
 * Opens a file, checks its type and size through the descriptor, then appends its bytes in chunks.
 * Failures come back as a status, and both exits after a successful open close the descriptor.
 * When reading stops part way, bytes already appended stay in content.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace engine {

RegularFileRead ReadRegularFile(const std::string& path, size_t maxSize, std::string& content,
                                bool followLinks) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return {RegularFileStatus::OpenFailed, errno};
    RegularFileRead result;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        result = {RegularFileStatus::StatFailed, errno};
    } else if (!S_ISREG(info.st_mode)) {
        result = {RegularFileStatus::NotRegular, 0, info.st_mode};
    } else if (static_cast<uint64_t>(info.st_size) > maxSize) {
        result = {RegularFileStatus::TooLarge, 0, info.st_mode, static_cast<uint64_t>(info.st_size)};
    }
    if (result.status != RegularFileStatus::Read) {
        ::close(fd);
        return result;
    }
    // The limit counts only bytes added by this call, not what the caller already had.
    const size_t start = content.size();
    try {
        content.reserve(start + static_cast<size_t>(info.st_size));
        char chunk[16384];
        while (true) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0) {
                // A signal interrupted the read before any data arrived, so it is simply tried
                // again.
                if (errno == EINTR) continue;
                result = {RegularFileStatus::ReadFailed, errno};
                break;
            }
            // End of file decides, not the earlier size, so a file that shrank still reads as
            // complete.
            if (got == 0) break;
            if (content.size() - start + static_cast<size_t>(got) > maxSize) {
                result = {RegularFileStatus::GrewTooLarge};
                break;
            }
            content.append(chunk, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that the descriptor is still closed below.
        result = {RegularFileStatus::OutOfMemory};
    }
    ::close(fd);
    return result;
}

}  // namespace engine
