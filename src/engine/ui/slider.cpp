/*
 * Keeps the value within the range by clamping again whenever either of them changes.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float value) {
    // std::clamp would let a NaN through, because its comparisons with NaN are false.
    value_ = std::isnan(value) ? minValue_ : std::clamp(value, minValue_, maxValue_);
}

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    SetValue(value_);
}

float Slider::normalizedValue() const {
    // In a range of 2 to 6, a value of 3 gives 0.25.
    return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0;
}

}  // namespace engine
