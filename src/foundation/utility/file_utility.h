#pragma once

#include <filesystem>
#include <string_view>

// Copies a text file between two project folders: from inside the data folder to inside the
// folder that holds it (its parent). Each path is appended to its folder name as written, so a
// caller starts it with a separator ("/Config/build.txt").
//
// The trap it guards: the paths are plain text from the caller. After the folder name and the path
// are joined and resolved (".." and symbolic links included), the source must lie inside the data
// folder and the destination inside the parent folder, or nothing is read or written. The
// destination is replaced through a temporary file, so a failed write leaves the old content whole.
class FileUtility {
public:
    // True when the destination now holds the source's text; false with a logged error otherwise.
    static bool ReplaceFileContents(const std::filesystem::path& dataFolder, std::string_view sourcePath,
                                    std::string_view destPath);
};
