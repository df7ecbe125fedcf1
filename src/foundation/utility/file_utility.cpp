#include "foundation/utility/file_utility.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

void Report(const std::string& text) {
    engine::Log::Error("FileUtility.ReplaceFileContents: " + text);
}

// `folder` joined with `relative` as text, resolved; empty when the result is not strictly inside
// `folder` (the folder itself does not count).
std::optional<fs::path> ResolveInside(const fs::path& folder, std::string_view relative) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error || root.empty()) return std::nullopt;
    const fs::path joined = fs::weakly_canonical(fs::path(folder.native() + std::string(relative)), error);
    if (error) return std::nullopt;
    auto rootPart = root.begin();
    auto part = joined.begin();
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
        Report("the data folder \"" + dataFolder.string() + "\" does not exist; nothing copied.");
        return false;
    }
    const fs::path canonicalData = fs::weakly_canonical(dataFolder, error);
    const fs::path projectFolder = canonicalData.parent_path();
    if (error || projectFolder.empty() || projectFolder == canonicalData) {
        Report("the data folder \"" + dataFolder.string() + "\" has no parent folder; nothing copied.");
        return false;
    }

    const std::optional<fs::path> source = ResolveInside(canonicalData, sourcePath);
    if (!source) {
        Report("the source \"" + std::string(sourcePath) + "\" does not lie inside the data folder \"" +
               canonicalData.string() + "\"; nothing copied.");
        return false;
    }
    const std::optional<fs::path> dest = ResolveInside(projectFolder, destPath);
    if (!dest) {
        Report("the destination \"" + std::string(destPath) + "\" does not lie inside the folder \"" +
               projectFolder.string() + "\"; nothing copied.");
        return false;
    }

    std::ifstream in(*source, std::ios::binary);
    if (!fs::is_regular_file(*source, error) || !in) {
        Report("cannot read \"" + source->string() + "\"; nothing copied.");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Report("reading \"" + source->string() + "\" failed; nothing copied.");
        return false;
    }

    if (!fs::is_directory(dest->parent_path(), error)) {
        Report("the destination folder \"" + dest->parent_path().string() +
               "\" does not exist; nothing copied.");
        return false;
    }
    fs::path temporary = *dest;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, error);
            Report("writing \"" + temporary.string() + "\" failed; \"" + dest->string() + "\" is unchanged.");
            return false;
        }
    }
    fs::rename(temporary, *dest, error);
    if (error) {
        fs::remove(temporary, error);
        Report("replacing \"" + dest->string() + "\" failed; it is unchanged.");
        return false;
    }
    return true;
}
