/*
 * Copies one file over another in three stages: resolve and check both paths, read the whole
 * source into memory, then write a temporary file and rename it over the destination. Each failed
 * stage logs its reason and returns false before the next begins, so the destination itself is
 * touched only by the final rename.
 */
#include "foundation/utility/file_utility.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

template <class... Args>
void Report(fmt::format_string<Args...> text, Args&&... args) {
    engine::Log::Error("FileUtility.ReplaceFileContents: {}", fmt::format(text, std::forward<Args>(args)...));
}

// `folder` joined with `relative` as text, resolved; empty when the result is not strictly inside
// `folder` (the folder itself does not count).
std::optional<fs::path> ResolveInside(const fs::path& folder, std::string_view relative) {
    std::error_code error;
    // Resolves the part of the path that exists and normalises the rest, so a file still to be
    // created can be checked too.
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error || root.empty()) return std::nullopt;
    // Plain concatenation, because the path operator "/" would drop the folder when the right side
    // starts with a separator.
    const fs::path joined = fs::weakly_canonical(fs::path(folder.native() + std::string(relative)), error);
    if (error) return std::nullopt;
    auto rootPart = root.begin();
    auto part = joined.begin();
    // Compares whole path elements, not text: "/proj/Data2/a" begins with the text "/proj/Data"
    // but fails at "Data2".
    for (; rootPart != root.end(); ++rootPart, ++part) {
        // A trailing separator of the root shows up as an empty last element.
        if (rootPart->empty() && std::next(rootPart) == root.end()) break;
        if (part == joined.end() || *part != *rootPart) return std::nullopt;
    }
    if (part == joined.end() || (part->empty() && std::next(part) == joined.end())) return std::nullopt;
    return joined;
}

}  // namespace

bool FileUtility::ReplaceFileContents(const fs::path& dataFolder, std::string_view sourcePath,
                                      std::string_view destPath) {
    std::error_code error;
    if (!fs::is_directory(dataFolder, error)) {
        Report("the data folder \"{}\" does not exist; nothing copied.", dataFolder.string());
        return false;
    }
    const fs::path canonicalData = fs::weakly_canonical(dataFolder, error);
    const fs::path projectFolder = canonicalData.parent_path();
    // A file system root is its own parent, hence the equality test.
    if (error || projectFolder.empty() || projectFolder == canonicalData) {
        Report("the data folder \"{}\" has no parent folder; nothing copied.", dataFolder.string());
        return false;
    }

    const std::optional<fs::path> source = ResolveInside(canonicalData, sourcePath);
    if (!source) {
        Report("the source \"{}\" does not lie inside the data folder \"{}\"; nothing copied.", sourcePath,
               canonicalData.string());
        return false;
    }
    const std::optional<fs::path> dest = ResolveInside(projectFolder, destPath);
    if (!dest) {
        Report("the destination \"{}\" does not lie inside the folder \"{}\"; nothing copied.", destPath,
               projectFolder.string());
        return false;
    }

    std::ifstream in(*source, std::ios::binary);
    // Opening alone is not proof enough: some platforms let a stream open a directory.
    if (!fs::is_regular_file(*source, error) || !in) {
        Report("cannot read \"{}\"; nothing copied.", source->string());
        return false;
    }
    std::ostringstream text;
    // An empty source sets only the fail flag of `text`, which is not tested, so it is copied as
    // an empty file.
    text << in.rdbuf();
    if (in.bad()) {
        Report("reading \"{}\" failed; nothing copied.", source->string());
        return false;
    }

    if (!fs::is_directory(dest->parent_path(), error)) {
        Report("the destination folder \"{}\" does not exist; nothing copied.", dest->parent_path().string());
        return false;
    }
    // The temporary sits beside the destination ("build.txt.tmp" for "build.txt"), which keeps the
    // rename within one folder.
    fs::path temporary = *dest;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        // Pushes buffered bytes out now, so that a late write error shows in the test below.
        out.flush();
        if (!out) {
            // Closed first, since some platforms refuse to remove an open file.
            out.close();
            fs::remove(temporary, error);
            Report("writing \"{}\" failed; \"{}\" is unchanged.", temporary.string(), dest->string());
            return false;
        }
    }
    fs::rename(temporary, *dest, error);
    if (error) {
        fs::remove(temporary, error);
        Report("replacing \"{}\" failed; it is unchanged.", dest->string());
        return false;
    }
    return true;
}
