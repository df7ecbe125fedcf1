/*
 * Keeps named integers in a map that remembers insertion order, and runs the two text languages
 * that change and test them. Text first goes through a blank remover with one shared buffer, then
 * is cut into name and literal as string views, so one parse must be done with its views before
 * the next begins. Each change writes the map first and raises the update event afterwards, so
 * listeners read the new value. A start-up hook ties the store to the quit event, which empties
 * it.
 */
#include "foundation/gameevents/custom_values.h"

#include <array>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"

// ---------------------------------------------------------------------------------------------------
// CustomValueMap

const int32_t* CustomValueMap::Find(std::string_view name) const {
    // The index holds positions, not pointers, so it stays right when the vector reallocates. The
    // returned pointer does not: adding a name may move the entries.
    const auto found = _index.find(name);
    return found == _index.end() ? nullptr : &_entries[found->second].second;
}

int32_t& CustomValueMap::operator[](std::string_view name) {
    const auto found = _index.find(name);
    if (found != _index.end()) return _entries[found->second].second;
    // The size before the append is the position of the entry added next: with two entries stored,
    // the new name gets 2.
    _index.emplace(std::string(name), _entries.size());
    _entries.emplace_back(std::string(name), 0);
    return _entries.back().second;
}

void CustomValueMap::Reserve(size_t count) {
    _entries.reserve(count);
    _index.reserve(count);
}

void CustomValueMap::Clear() {
    // Both go together: a position left in the index would point past the end of the entries.
    _entries.clear();
    _index.clear();
}

// ---------------------------------------------------------------------------------------------------
// CustomValues

engine::ManagerState<CustomValues::State> CustomValues::state;

namespace {

const engine::StartupHook kAddListeners(engine::StartupPhase::AfterSceneLoad, "CustomValues.AddListeners",
                                        &CustomValues::AddListeners);

// Two's-complement wrap without signed overflow.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Unsigned sums wrap by definition, where signed overflow is undefined: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The text without its blanks (U+0020; tabs and other white space stay). The buffer is reused, so
// parsing allocates nothing once it has grown to the longest expression.
std::string_view WithoutBlanks(std::string_view text, std::string& buffer) {
    // Text without blanks comes back as it is; otherwise the result is a view into the buffer,
    // valid until the buffer is next changed.
    if (text.find(' ') == std::string_view::npos) return text;
    // Sized for the longest possible result, then cut back to what was written: "A += 3" starts at
    // 6 characters and ends at 4.
    buffer.resize(text.size());
    char* out = buffer.data();
    for (char c : text)
        if (c != ' ') *out++ = c;
    buffer.resize(static_cast<size_t>(out - buffer.data()));
    return buffer;
}

// A decimal 32-bit integer: an optional sign, then digits, and nothing else.
bool ReadInteger(std::string_view text, int32_t& value) {
    // from_chars accepts a minus sign but no plus, so the plus is removed here; the digit check
    // then keeps "+-1" from being read as -1.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return false;  // "+-1", "+"
    }
    // from_chars stops at the first character it cannot use, so "12x" yields 12 and is refused by
    // the end check. Empty text and 2147483648, which is out of range, fail with an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void ReportNumber(const char* language, std::string_view text, std::string_view number) {
    engine::Log::Error(
        "CustomValues: {} \"{}\": \"{}\" is not a decimal 32-bit integer (an optional sign, then digits); "
        "ignored.",
        language, text, number);
}

// Shared by both parsers without a lock, so they must stay on one thread.
std::string& ScratchBuffer() {
    static std::string buffer;
    return buffer;
}

}  // namespace

int32_t CustomValues::GetCustomValue(std::string_view name) {
    // Find, unlike operator[], does not add an unknown name, so reading leaves the store
    // unchanged.
    const int32_t* value = state->_values.Find(name);
    return value ? *value : 0;
}

void CustomValues::SetCustomValue(std::string_view name, int32_t value) {
    state->_values[name] = value;
    state->_valueUpdatedEvent.Invoke();
}

void CustomValues::AddToCustomValue(std::string_view name, int32_t amount) {
    // An absent name counts as 0, so the first add stores the amount itself.
    SetCustomValue(name, WrappingAdd(GetCustomValue(name), amount));
}

void CustomValues::ClearAllValues() {
    state->_values.Clear();
    state->_valueUpdatedEvent.Invoke();
}

void CustomValues::ReplaceAllValues(CustomValueMap&& map) {
    state->_values = std::move(map);
    state->_valueUpdatedEvent.Invoke();
}

void CustomValues::ParseAssignment(std::string_view text) {
    const std::string_view statement = WithoutBlanks(text, ScratchBuffer());

    // "=" must come last because it also occurs inside the other two: tried first, it would split
    // "A+=3" into the name "A+" and 3. "A=-5" holds "=-" and not "-=", so it still reaches "=".
    static constexpr std::array<std::string_view, 3> kOperators{"+=", "-=", "="};
    for (std::string_view op : kOperators) {
        const size_t at = statement.find(op);
        if (at == std::string_view::npos) continue;
        const std::string_view name = statement.substr(0, at);
        const std::string_view number = statement.substr(at + op.size());
        int32_t amount = 0;
        // Checked before the store is touched, since operator[] below would add the name even for
        // a bad number.
        if (!ReadInteger(number, amount)) {
            ReportNumber("assignment", text, number);
            return;
        }
        int32_t& value = state->_values[name];
        if (op == "+=")
            value = WrappingAdd(value, amount);
        else if (op == "-=")
            value = WrappingSubtract(value, amount);
        else
            value = amount;
        state->_valueUpdatedEvent.Invoke();
        return;
    }

    // Reached only when the statement holds no "=" at all.
    const size_t increment = statement.find("++");
    if (increment != std::string_view::npos) {
        // Whatever follows the first "++" is ignored.
        int32_t& value = state->_values[statement.substr(0, increment)];
        value = WrappingAdd(value, 1);
        state->_valueUpdatedEvent.Invoke();
        return;
    }

    // Outside the language. A bare number is accepted without effect (it was never a statement).
    int32_t ignored = 0;
    if (ReadInteger(statement, ignored)) return;
    engine::Log::Error(
        "CustomValues: assignment \"{}\" has none of the operators +=, -=, = or ++; nothing changed.", text);
}

bool CustomValues::ParseConditional(std::string_view text) {
    // Tests the text as given: blanks alone are not empty here, but become an empty clause below
    // and are not met.
    if (text.empty()) return true;
    const std::string_view condition = WithoutBlanks(text, ScratchBuffer());

    size_t begin = 0;
    while (true) {
        // In "A>=1&&B==0" the split is at 4, so the first clause is "A>=1" and the next begins at
        // 6. A trailing "&&" leaves an empty last clause, which is an error.
        const size_t split = condition.find("&&", begin);
        const std::string_view clause =
            condition.substr(begin, split == std::string_view::npos ? std::string_view::npos : split - begin);
        bool met = false;
        if (!ParseClause(clause, text, met)) return false;
        if (!met) return false;  // later clauses are not read
        if (split == std::string_view::npos) return true;
        begin = split + 2;
    }
}

// Returns whether the clause could be read; the outcome goes into met, which is left alone on
// failure. The whole condition is passed only for the messages.
bool CustomValues::ParseClause(std::string_view clause, std::string_view condition, bool& met) {
    if (clause.empty()) {
        engine::Log::Error(
            "CustomValues: condition \"{}\" has an empty clause (nothing between, before or after \"&&\"); "
            "not met.",
            condition);
        return false;
    }

    enum class Comparison { Equal, AtLeast, AtMost, NotEqual, Greater, Less };
    struct Marker {
        std::string_view text;
        Comparison comparison;
    };
    // Searched in this order, the first marker found anywhere in the clause wins (">=" before ">").
    static constexpr std::array<Marker, 6> kMarkers{{{"==", Comparison::Equal},
                                                     {">=", Comparison::AtLeast},
                                                     {"<=", Comparison::AtMost},
                                                     {"!=", Comparison::NotEqual},
                                                     {">", Comparison::Greater},
                                                     {"<", Comparison::Less}}};
    // First position of every marker in one pass, the same answers as six separate searches.
    std::array<size_t, 6> first;
    first.fill(std::string_view::npos);
    for (size_t i = 0; i < clause.size(); ++i) {
        // The length check keeps the look-ahead inside the clause when its last character is an
        // operator.
        const bool equalsNext = i + 1 < clause.size() && clause[i + 1] == '=';
        auto mark = [&first, i](size_t marker) {
            if (first[marker] == std::string_view::npos) first[marker] = i;
        };
        switch (clause[i]) {
            case '=':
                // A single "=" marks nothing, so "A=1" is reported as having no comparison.
                if (equalsNext) mark(0);
                break;
            case '>':
                if (equalsNext) mark(1);
                // Marked even as part of ">=", just as a search for ">" would match there; the
                // marker order settles which one counts.
                mark(4);
                break;
            case '<':
                if (equalsNext) mark(2);
                mark(5);
                break;
            case '!':
                if (equalsNext) mark(3);
                break;
            default:
                break;
        }
    }
    // For "A>=1" both ">=" and ">" are at 1. ">=" is tried first, so the number is "1" and not
    // "=1".
    for (size_t m = 0; m < kMarkers.size(); ++m) {
        const Marker& marker = kMarkers[m];
        const size_t at = first[m];
        if (at == std::string_view::npos) continue;
        const std::string_view number = clause.substr(at + marker.text.size());
        int32_t literal = 0;
        if (!ReadInteger(number, literal)) {
            ReportNumber("condition", condition, number);
            return false;
        }
        // An absent name reads as 0, so "A==0" holds for a name never stored.
        const int32_t value = GetCustomValue(clause.substr(0, at));
        switch (marker.comparison) {
            case Comparison::Equal:
                met = value == literal;
                break;
            case Comparison::AtLeast:
                met = value >= literal;
                break;
            case Comparison::AtMost:
                met = value <= literal;
                break;
            case Comparison::NotEqual:
                met = value != literal;
                break;
            case Comparison::Greater:
                met = value > literal;
                break;
            case Comparison::Less:
                met = value < literal;
                break;
        }
        return true;
    }

    // Outside the language: a bare number holds, anything else is an error.
    int32_t ignored = 0;
    // The number's value does not matter: "0" holds just as "1" does.
    if (ReadInteger(clause, ignored)) {
        met = true;
        return true;
    }
    engine::Log::Error(
        "CustomValues: condition \"{}\": clause \"{}\" has none of ==, >=, <=, !=, > or <; not met.",
        condition, clause);
    return false;
}

void CustomValues::QuitReceived() {
    // Raises the update event as well, so its listeners run in the middle of the return to the
    // menu.
    ClearAllValues();
}

void CustomValues::AddListeners() {
    // The quit event comes after the scene change, so the old game's values stay readable until
    // then.
    Quitting::quitToMenuEvent().AddListener(&CustomValues::QuitReceived);
}
