// The two designer languages of the custom-value store. Every line but the last is an assignment,
// applied in order to a store that starts empty; the last line is a condition read against the
// store they built.
//
// Properties: an assignment changes at most one value, and only under a name that its text holds
// (blanks removed); a refused one changes nothing and raises nothing. A condition changes nothing,
// raises nothing, and gives the same answer when asked twice.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/gameevents/custom_values.h"
#include "fuzz_check.h"

namespace {

int raised = 0;
void CountRaise() {
    ++raised;
}

std::vector<CustomValueMap::Entry> Snapshot() {
    return {CustomValues::values().begin(), CustomValues::values().end()};
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

void CheckAssignment(std::string_view line, veyran::fuzz::QuietLog& log) {
    const std::vector<CustomValueMap::Entry> before = Snapshot();
    log.Clear();
    raised = 0;
    CustomValues::ParseAssignment(line);
    const std::vector<CustomValueMap::Entry> after = Snapshot();

    FUZZ_CHECK(raised <= 1);
    if (log.errors() > 0 || raised == 0) {
        FUZZ_CHECK(raised == 0);
        FUZZ_CHECK(after == before);
        return;
    }
    // Names keep their place; one is new at the end or none is.
    FUZZ_CHECK(after.size() == before.size() || after.size() == before.size() + 1);
    const std::string statement = WithoutBlanks(line);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        const bool isNew = i >= before.size();
        if (!isNew) FUZZ_CHECK(after[i].first == before[i].first);
        if (isNew || after[i].second != before[i].second) {
            ++changed;
            FUZZ_CHECK(statement.find(after[i].first) != std::string::npos);
        }
    }
    FUZZ_CHECK(changed <= 1);
}

void CheckCondition(std::string_view line) {
    const std::vector<CustomValueMap::Entry> before = Snapshot();
    raised = 0;
    const bool first = CustomValues::ParseConditional(line);
    const bool second = CustomValues::ParseConditional(line);
    FUZZ_CHECK(first == second);
    FUZZ_CHECK(raised == 0);
    FUZZ_CHECK(Snapshot() == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static veyran::fuzz::QuietLog log;
    CustomValues::ResetState();
    CustomValues::valueUpdatedEvent().AddListener(&CountRaise);

    std::string_view text = veyran::fuzz::AsText(data, size);
    size_t newline;
    while ((newline = text.find('\n')) != std::string_view::npos) {
        CheckAssignment(text.substr(0, newline), log);
        text.remove_prefix(newline + 1);
    }
    CheckCondition(text);
    return 0;
}
