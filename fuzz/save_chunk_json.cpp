// A save chunk's stored JSON, which a player can edit by hand.
//
// Properties: any text either loads or is refused with a reason, never crashes; a record that
// loads saves to a text that loads again without a warning, to the very same values (floats by
// their bits, so a sign or a lost digit shows), and saves again to the same text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "progression/saving/save_chunk.h"

namespace {

using Values = SaveChunk::SavableValues;

bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameFloat(a[i], b[i])) return false;
    return true;
}

// Lists of shared wrappers, compared by the lists they hold.
template <class W, class Same>
bool SameLists(const std::vector<std::shared_ptr<W>>& a, const std::vector<std::shared_ptr<W>>& b,
               Same same) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i] || !b[i]) return false;  // the record promises never to hold null
        if (!same(a[i]->values, b[i]->values)) return false;
    }
    return true;
}

template <class T>
bool Equal(const std::vector<T>& a, const std::vector<T>& b) {
    return a == b;
}

bool SameValues(const Values& a, const Values& b) {
    return a.boolIDs() == b.boolIDs() && a.intIDs() == b.intIDs() && a.floatIDs() == b.floatIDs() &&
           a.stringIDs() == b.stringIDs() && a.boolArrayIDs() == b.boolArrayIDs() &&
           a.intArrayIDs() == b.intArrayIDs() && a.floatArrayIDs() == b.floatArrayIDs() &&
           a.stringArrayIDs() == b.stringArrayIDs() && a.boolValues() == b.boolValues() &&
           a.intValues() == b.intValues() && SameFloats(a.floatValues(), b.floatValues()) &&
           a.stringValues() == b.stringValues() &&
           SameLists(a.boolArrayValues(), b.boolArrayValues(), Equal<bool>) &&
           SameLists(a.intArrayValues(), b.intArrayValues(), Equal<int32_t>) &&
           SameLists(a.floatArrayValues(), b.floatArrayValues(), SameFloats) &&
           SameLists(a.stringArrayValues(), b.stringArrayValues(), Equal<std::string>);
}

bool Unique(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// The shape the loader promises: per kind, as many names as values, each name once.
bool Sound(const Values& v) {
    return Unique(v.boolIDs()) && Unique(v.intIDs()) && Unique(v.floatIDs()) && Unique(v.stringIDs()) &&
           Unique(v.boolArrayIDs()) && Unique(v.intArrayIDs()) && Unique(v.floatArrayIDs()) &&
           Unique(v.stringArrayIDs()) && v.boolIDs().size() == v.boolValues().size() &&
           v.intIDs().size() == v.intValues().size() && v.floatIDs().size() == v.floatValues().size() &&
           v.stringIDs().size() == v.stringValues().size() &&
           v.boolArrayIDs().size() == v.boolArrayValues().size() &&
           v.intArrayIDs().size() == v.intArrayValues().size() &&
           v.floatArrayIDs().size() == v.floatArrayValues().size() &&
           v.stringArrayIDs().size() == v.stringArrayValues().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static veyran::fuzz::QuietLog log;
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<Values> loaded = Values::FromJson(veyran::fuzz::AsText(data, size), error, warnings);
    if (!loaded) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(Sound(*loaded));

    const std::string saved = loaded->ToJson();
    std::string againError;
    std::vector<std::string> againWarnings;
    const std::optional<Values> reloaded = Values::FromJson(saved, againError, againWarnings);
    FUZZ_CHECK(reloaded.has_value());
    FUZZ_CHECK(againWarnings.empty());
    FUZZ_CHECK(SameValues(*loaded, *reloaded));
    FUZZ_CHECK(reloaded->ToJson() == saved);
    return 0;
}
