/*
 * Checks that text is counted and cut by character, not by byte, so that a cut never splits a
 * character in these cases. Each row holds a text, its expected count, a prefix length and the
 * expected prefix, and one parameterized test runs both functions on it.
 */
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using veyran::testing::PrintTo;

struct TextCase {
    const char* name;
    std::string_view text;
    int characters;
    int prefix;                   // characters asked of CharacterPrefix
    std::string_view prefixText;  // what it gives
};

class TextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextTest, CharactersAreCountedAndCutWholeWhateverBytesTheyTake) {
    const TextCase& c = GetParam();
    EXPECT_EQ(engine::CharacterCount(c.text), c.characters);
    EXPECT_EQ(engine::CharacterPrefix(c.text, c.prefix), c.prefixText);
}

// Asking for fewer than zero characters gives an empty prefix, and asking for 5 of two gives both.
// A continuation byte with no lead byte joins the character before it, so a prefix of 1 keeps "a"
// and \x80. That literal is split because b is a hex digit and would extend the escape.
INSTANTIATE_TEST_SUITE_P(, TextTest,
                         ::testing::Values(TextCase{"Empty", "", 0, 3, ""},
                                           TextCase{"Ascii", "Hello", 5, 2, "He"},
                                           TextCase{"Accented", "caf\u00e9s", 5, 4, "caf\u00e9"},
                                           TextCase{"Cyrillic", "\u0434\u0430\u0440", 3, 1, "\u0434"},
                                           TextCase{"Japanese", "\u3042\u3044\u3046", 3, 2, "\u3042\u3044"},
                                           TextCase{"FourByte", "a\U0001F600b", 3, 2, "a\U0001F600"},
                                           TextCase{"PrefixOfAll", "\u00e9\u00e9", 2, 5, "\u00e9\u00e9"},
                                           TextCase{"NoneAsked", "abc", 3, 0, ""},
                                           TextCase{"NegativeAsked", "abc", 3, -1, ""},
                                           TextCase{"StrayContinuationByte",
                                                    "a\x80"
                                                    "b",
                                                    2, 1, "a\x80"}),
                         veyran::testing::CaseName());

}  // namespace
