/*
 * Turns colour channels into pairs of hexadecimal digits, appended in the order the callers ask
 * for them.
 */
#include "engine/ui/color_hex.h"

#include <cmath>

namespace engine {
namespace {

void AppendChannel(std::string& out, float channel) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // NaN reads as 0 rather than as an undefined conversion.
    const float clamped = channel >= 0 ? (channel <= 1 ? channel : 1.0f) : 0.0f;
    // Rounds to nearest with halves going up: 0.5 gives 127.5, then 128, written "80". The clamp
    // keeps the value within 0 to 255, so both halves index inside the sixteen digits.
    const int byte = static_cast<int>(std::lround(clamped * 255.0f));
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

}  // namespace

std::string ColorToHexRGBA(const Color& color) {
    std::string out;
    out.reserve(8);
    AppendChannel(out, color.r);
    AppendChannel(out, color.g);
    AppendChannel(out, color.b);
    AppendChannel(out, color.a);
    return out;
}

std::string ColorToHexRGB(const Color& color) {
    std::string out;
    out.reserve(6);
    AppendChannel(out, color.r);
    AppendChannel(out, color.g);
    AppendChannel(out, color.b);
    return out;
}

}  // namespace engine
