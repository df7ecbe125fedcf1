/*
 * Checks that a slider's value stays between its ends, whether the value or the range is changed.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class SliderTest : public veyran::testing::RuntimeTest {
protected:
    engine::Slider* slider = engine::GameObject::Create("Meter")->AddComponent<engine::Slider>();
};

TEST_F(SliderTest, KeepsItsValueBetweenItsEnds) {
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    slider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    slider->SetValue(-2);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // NaN compares false with both ends, so a plain clamp could store it.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(SliderTest, ANewRangeOrdersItsEndsAndReclampsTheValue) {
    slider->SetValue(0.9f);
    // The ends arrive reversed and are swapped to -1..0.5, which pulls 0.9 down to 0.5.
    slider->SetRange(0.5f, -1);
    EXPECT_FLOAT_EQ(slider->minValue(), -1);
    EXPECT_FLOAT_EQ(slider->maxValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    slider->SetValue(-0.25f);
    // (-0.25 + 1) / 1.5 = 0.5.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    // With equal ends the same division would be 0 / 0; it must read as 0.
    slider->SetRange(2, 2);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

}  // namespace
