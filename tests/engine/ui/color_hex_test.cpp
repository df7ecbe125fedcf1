/*
 * Checks the conversion of colours to hex text from a table: each row holds a colour with its
 * eight-digit and six-digit forms, and one parameterised test runs both conversions on it.
 */
#include "engine/ui/color_hex.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "support/printers.h"

namespace {

struct HexCase {
    engine::Color color;
    const char* rgba;
    const char* rgb;
};

// GoogleTest finds this overload through the namespace of HexCase and uses it to describe a row in
// its output.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.color) << " is " << c.rgba;
}

class ColorHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHexTest, WritesEachChannelAsTwoUpperCaseDigits) {
    EXPECT_EQ(engine::ColorToHexRGBA(GetParam().color), GetParam().rgba);
    EXPECT_EQ(engine::ColorToHexRGB(GetParam().color), GetParam().rgb);
}

// NaN fails every ordered comparison, so a clamp written carelessly can let it through; the last
// row expects 00 for it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Colors, ColorHexTest,
                         ::testing::Values(HexCase{{1, 0, 0, 1}, "FF0000FF", "FF0000"},
                                           HexCase{{0, 0, 0, 0}, "00000000", "000000"},
                                           // 0.5 is 127.5 of a byte and rounds up; 0.2 is 51 exactly.
                                           HexCase{{0.5f, 0.2f, 1, 0.5f}, "8033FF80", "8033FF"},
                                           // Out-of-range and NaN channels clamp instead of wrapping.
                                           HexCase{{2, -1, kNaN, 1.5f}, "FF0000FF", "FF0000"}));

}  // namespace
