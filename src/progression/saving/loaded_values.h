#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SaveChunk;

// What a load does with a stored value it cannot take as it stands. Save files can be edited by
// hand or damaged, so every reader of one (the chunk's JSON reader, each chunk owner's load
// handler, the slot's chunk list) says in this one form what it refused, clamped, found missing or
// found twice, one warning per value, naming where the value was stored, its name and what the
// game keeps instead:
//
//   SaveChunk "saving.slot1.coins": "Coins" is -500, below 0; 0 is loaded instead.
//
// Everything else loads as it is. Made where the load happens, for that one load: the chunk's
// full identifier is taken when it is made.
class LoadedValues {
public:
    explicit LoadedValues(const SaveChunk& chunk);  // warnings name the chunk's full identifier
    explicit LoadedValues(std::string where);       // a stored text that is no chunk: says where it is

    // The one form: `where`: "name" found; kept. `found` says what the stored value is or lacks,
    // `kept` what stands in its place.
    void Warn(std::string_view name, std::string_view found, std::string_view kept) const;
    // The same without the place, for a reader that reports to its caller instead of the log.
    static std::string Describe(std::string_view name, std::string_view found, std::string_view kept);
    // A warning Describe gave, logged with the place.
    void Warn(std::string_view described) const;

    // Checks that warn when they fail.
    // A value the owner always writes: false (warned) when absent.
    bool Require(bool present, std::string_view name, std::string_view kept) const;
    // `value` within [least, most]; outside, the nearer end (warned).
    int32_t Clamp(std::string_view name, int64_t value, int64_t least, int64_t most) const;
    // Parallel lists: how many entries all of them describe. When their lengths differ, one warning
    // names each list with its length; the entries past the shortest are dropped.
    size_t Paired(std::initializer_list<std::pair<std::string_view, size_t>> lists) const;
    // A stored list of ids read into `list`, each id once: every repeat is warned as "<name>[i]",
    // repeating its id, and counts once.
    void AppendOnce(std::string_view name, const std::vector<std::string>& stored,
                    std::vector<std::string>& list) const;

    // A stored text as a log line may show it: control bytes as '?', at most kShownLength bytes
    // (cut on a character boundary, "..." added). Stored names and texts go through it.
    static constexpr size_t kShownLength = 64;
    static std::string Shown(std::string_view stored);

    const std::string& where() const { return _where; }

private:
    std::string _where;  // SaveChunk "saving.slot1.coins", SaveSlot "slot1"
};
