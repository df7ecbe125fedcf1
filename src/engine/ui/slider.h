#pragma once

#include "engine/scene/component.h"

namespace engine {

// A bar that shows a value between its two ends (a meter, a volume). Data only: the value is what
// a test reads back.
class Slider : public Component {
public:
    float value() const { return value_; }
    void SetValue(float value);  // clamped into [minValue, maxValue]; NaN reads as minValue
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Ends in either order are put in order; the value is clamped into the new range.
    void SetRange(float minValue, float maxValue);
    float normalizedValue() const;  // 0 at minValue, 1 at maxValue; 0 for an empty range

private:
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

}  // namespace engine
