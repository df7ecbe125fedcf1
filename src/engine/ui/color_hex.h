#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

// Colours as the hexadecimal digits of rich-text colour tags and console markup: each channel is
// clamped to [0, 1] and rounded to a byte, written as two upper-case digits.
std::string ColorToHexRGBA(const Color& color);  // "FF0000FF": red, green, blue, alpha
std::string ColorToHexRGB(const Color& color);   // "FF0000": alpha left out

}  // namespace engine
