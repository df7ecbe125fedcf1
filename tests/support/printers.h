#pragma once

// How tests print the engine's values and their table cases: as words rather than gtest's byte
// dumps, in failure output and in CTest's listing, where a case that has no name of its own is
// named after its printout (so it must read well and differ from its neighbours').
//
// A table case with a `name` prints as that name once the test's namespace says
//   using veyran::testing::PrintTo;
// and CaseName() names its tests after it (the fourth argument of INSTANTIATE_TEST_SUITE_P). A case
// without one gets a PrintTo of its own beside it, saying what the case is in a few words.
//
// The test executables' build puts this header in front of every test source: gtest keeps one
// printer per type for a whole executable, so all its sources must see the same ones.

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace veyran::testing {

template <class Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string_view>;
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
    *os << std::string_view(c.name);
}

// Text in double quotes on one line: quotes and backslashes escaped, bytes outside printable ASCII
// as \xNN (gtest's own string printer adds a second line for UTF-8, which a test's listing cannot
// carry).
inline std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

struct CaseName {
    template <NamedCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace veyran::testing

namespace glm {

// "(1, 0.5, -2)"
template <length_t L, class T, qualifier Q>
void PrintTo(const vec<L, T, Q>& v, std::ostream* os) {
    *os << '(';
    for (length_t i = 0; i < L; ++i) *os << (i ? ", " : "") << v[i];
    *os << ')';
}

}  // namespace glm

namespace engine {

// The object's name in quotes, or "(gone)" once it is destroyed (or was never set).
template <class T>
void PrintTo(const Ref<T>& ref, std::ostream* os) {
    if (const T* object = ref.Get())
        *os << '"' << object->name() << '"';
    else
        *os << "(gone)";
}

inline void PrintTo(LogLevel level, std::ostream* os) {
    switch (level) {
        case LogLevel::Message:
            *os << "message";
            return;
        case LogLevel::Warning:
            *os << "warning";
            return;
        case LogLevel::Error:
            *os << "error";
            return;
    }
    *os << "level " << static_cast<int>(level);
}

}  // namespace engine
