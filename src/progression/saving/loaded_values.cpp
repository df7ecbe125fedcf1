/*
 * Turns the problems a load finds in stored values into uniform log warnings and hands back a
 * usable value in their place. The checks (presence, range, list lengths, repeats) build their
 * wording and pass it to the three-part Warn, which formats it through Describe and logs it behind
 * the place fixed at construction. Nothing here throws or stops the load; the caller carries on
 * with what is returned.
 */
#include "progression/saving/loaded_values.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "progression/saving/save_chunk.h"

LoadedValues::LoadedValues(const SaveChunk& chunk) {
    // A chunk whose full identifier is empty is named by its plain chunk ID, so the warning still
    // says where the value was.
    const std::string full = chunk.fullChunkID();
    _where = fmt::format("SaveChunk \"{}\"", full.empty() ? chunk.chunkID() : full);
}

LoadedValues::LoadedValues(std::string where) : _where(std::move(where)) {}

// Only `name` is passed through Shown. Stored text placed in `found` or `kept` must be cleaned by
// the caller, as AppendOnce does.
std::string LoadedValues::Describe(std::string_view name, std::string_view found, std::string_view kept) {
    return fmt::format("\"{}\" {}; {}", Shown(name), found, kept);
}

void LoadedValues::Warn(std::string_view name, std::string_view found, std::string_view kept) const {
    Warn(Describe(name, found, kept));
}

void LoadedValues::Warn(std::string_view described) const {
    engine::Log::Warning("{}: {}.", _where, described);
}

bool LoadedValues::Require(bool present, std::string_view name, std::string_view kept) const {
    if (!present) Warn(name, "is missing", kept);
    return present;
}

int32_t LoadedValues::Clamp(std::string_view name, int64_t value, int64_t least, int64_t most) const {
    // The limits are narrowed to the int32_t range first, so the casts below cannot change the
    // value: 3000000000 with a larger `most` gives 2147483647.
    least = std::max<int64_t>(least, std::numeric_limits<int32_t>::min());
    most = std::min<int64_t>(most, std::numeric_limits<int32_t>::max());
    if (value < least) {
        Warn(name, fmt::format("is {}, below {}", value, least), fmt::format("{} is loaded instead", least));
        return static_cast<int32_t>(least);
    }
    if (value > most) {
        Warn(name, fmt::format("is {}, above {}", value, most), fmt::format("{} is loaded instead", most));
        return static_cast<int32_t>(most);
    }
    return static_cast<int32_t>(value);
}

size_t LoadedValues::Paired(std::initializer_list<std::pair<std::string_view, size_t>> lists) const {
    if (lists.size() == 0) return 0;
    size_t fewest = lists.begin()->second;
    bool differ = false;
    for (const auto& [name, size] : lists) {
        // Comparing with the first list is enough to notice any difference. Sizes 5 and 3 give
        // `differ` and a `fewest` of 3.
        differ = differ || size != lists.begin()->second;
        fewest = std::min(fewest, size);
    }
    if (!differ) return fewest;
    std::string found = fmt::format("holds {} entries, but", lists.begin()->second);
    for (auto list = lists.begin() + 1; list != lists.end(); ++list)
        found += fmt::format("{} \"{}\" {}", list == lists.begin() + 1 ? "" : ",", list->first, list->second);
    Warn(lists.begin()->first, found, fmt::format("only the first {} entries of each are loaded", fewest));
    return fewest;
}

void LoadedValues::AppendOnce(std::string_view name, const std::vector<std::string>& stored,
                              std::vector<std::string>& list) const {
    for (size_t i = 0; i < stored.size(); ++i) {
        const std::string& id = stored[i];
        // Ids already in `list` before the call count as repeats too, and the first occurrence
        // keeps its place.
        if (std::find(list.begin(), list.end(), id) != list.end()) {
            Warn(fmt::format("{}[{}]", name, i), fmt::format("repeats \"{}\"", Shown(id)), "it counts once");
            continue;
        }
        list.push_back(id);
    }
}

std::string LoadedValues::Shown(std::string_view stored) {
    std::string shown;
    shown.reserve(std::min(stored.size(), kShownLength) + 3);
    // Past 64 bytes only continuation bytes are still taken, up to 67, so a four-byte character
    // begun at the last place is completed while a damaged run of them still ends.
    for (size_t i = 0; i < stored.size(); ++i) {
        const auto byte = static_cast<unsigned char>(stored[i]);
        // Stop before a character that would not fit whole: a cut multi-byte character is no text.
        if (shown.size() >= kShownLength && ((byte & 0xC0) != 0x80 || shown.size() >= kShownLength + 3)) {
            shown += "...";
            break;
        }
        shown += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
    }
    return shown;
}
