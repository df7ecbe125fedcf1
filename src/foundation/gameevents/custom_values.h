#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"

// Names to 32-bit integers, enumerated in the order the names were first stored (the save chunk
// keeps that order). Names compare exactly and case-sensitively.
class CustomValueMap {
public:
    using Entry = std::pair<std::string, int32_t>;

    // Queries
    const int32_t* Find(std::string_view name) const;  // null when the name is absent
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

    // Commands
    int32_t& operator[](std::string_view name);  // adds the name with 0 when absent
    void Set(std::string_view name, int32_t value) { (*this)[name] = value; }
    void Reserve(size_t count);
    void Clear();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::vector<Entry> _entries;                                                // first-stored order
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> _index;  // name -> entry position
};

// The global store of named integers holding the story flags and counters of a game in progress.
// Designers address it with two small text languages:
//   assignments  "Name+=3", "Name-=1", "Name=-5", "Name++"   (first of +=, -=, = ; else ++)
//   conditions   "A>=1&&B==0"   clauses joined by &&, each with the first of == >= <= != > <
// Blanks (U+0020 only) are removed first; the right-hand side is always a decimal 32-bit literal.
// Every change raises valueUpdatedEvent once, even when the value stays the same. Sums wrap around
// the 32-bit range. Main thread only.
class CustomValues {
public:
    // Typed operations
    static int32_t GetCustomValue(std::string_view name);                 // 0 when absent
    static void SetCustomValue(std::string_view name, int32_t value);     // then raises the event
    static void AddToCustomValue(std::string_view name, int32_t amount);  // one event; wraps
    static void ClearAllValues();                                         // empties the store, then raises
    static void ReplaceAllValues(CustomValueMap&& map);                   // takes the map over, then raises

    // The two languages. Malformed text logs an error: an assignment then changes and raises
    // nothing, a condition counts as not met.
    static void ParseAssignment(std::string_view text);
    static bool ParseConditional(std::string_view text);  // empty text is true; raises nothing

    // State
    static const CustomValueMap& values() { return state->_values; }  // the live store, for saving
    static Corvo::Common::Utility::SecureEvent<>& valueUpdatedEvent() { return state->_valueUpdatedEvent; }

    // Lifecycle
    static void AddListeners();  // after the first scene: clear the store on the return to the menu
    static void QuitReceived();  // ClearAllValues
    // An empty store with no listeners, as every new runtime starts; for benchmarks that need a
    // clean store on each pass without a runtime.
    static void ResetState() { state.Reset(); }

private:
    static bool ParseClause(std::string_view clause, std::string_view condition, bool& met);

    struct State {
        CustomValueMap _values;
        Corvo::Common::Utility::SecureEvent<> _valueUpdatedEvent;
    };
    static engine::ManagerState<State> state;
};
