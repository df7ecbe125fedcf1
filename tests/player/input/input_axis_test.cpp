/*
 * Checks how a two-dimensional input axis turns raw values into processed ones, and how a disabled
 * parent set affects it. Processing happens on a write and its result is kept, so a change of the
 * set shows in the processed value only after the next write.
 */
#include "player/input/input_axis.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/game_object.h"
#include "player/input/input_system.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Input::InputAxis;
using Corvo::Common::Input::InputSystem;
using engine::Vector2;

struct AxisCase {
    Vector2 raw, processed;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a
// failing row.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.raw) << " reads " << ::testing::PrintToString(c.processed);
}

class InputAxisProcessing : public ::testing::TestWithParam<AxisCase> {};

TEST_P(InputAxisProcessing, ClampsToLengthOneAndZeroesInsideTheRadialDeadZone) {
    InputAxis axis(nullptr, 0.1f);
    axis.SetAxisRaw(GetParam().raw);
    EXPECT_NEAR(axis.x(), GetParam().processed.x, 1e-6f);
    EXPECT_NEAR(axis.y(), GetParam().processed.y, 1e-6f);
    EXPECT_EQ(axis.axisRaw(), GetParam().raw);
}

// The length decides: (0.06, 0.06) is about 0.085 long and reads zero, while (0.08, -0.08) is
// about 0.113 and passes unscaled. Exactly 0.1 still passes. (3, 4) has length 5 and is divided by
// it.
INSTANTIATE_TEST_SUITE_P(Cases, InputAxisProcessing,
                         ::testing::Values(AxisCase{{0.05f, 0.05f}, {0, 0}}, AxisCase{{0.3f, 0}, {0.3f, 0}},
                                           AxisCase{{3, 4}, {0.6f, 0.8f}}, AxisCase{{0, -1}, {0, -1}},
                                           // The zone is radial: each component alone would be outside it.
                                           AxisCase{{0.08f, -0.08f}, {0.08f, -0.08f}},
                                           AxisCase{{0.06f, 0.06f}, {0, 0}}, AxisCase{{0.1f, 0}, {0.1f, 0}}));

TEST(InputAxis, WritingOneComponentReprocessesTheWholeValue) {
    InputAxis axis(nullptr, 0.1f);
    axis.SetX(0.05f);
    EXPECT_FLOAT_EQ(axis.x(), 0);
    axis.SetY(2);
    // The earlier x was kept raw though it read as zero. With y it gives (0.05, 2), whose squared
    // length is 4.0025, so both components are scaled down.
    EXPECT_NEAR(axis.x(), 0.05f / std::sqrt(4.0025f), 1e-6f);
    EXPECT_NEAR(axis.y(), 2 / std::sqrt(4.0025f), 1e-6f);
}

class InputAxisParent : public veyran::testing::RuntimeTest {
protected:
    InputSystem* set = engine::GameObject::Create("Set")->AddComponent<InputSystem>();
};

TEST_F(InputAxisParent, ADisabledSetSilencesTheAxisOnlyFromItsNextWrite) {
    InputAxis axis(set, 0.1f);
    axis.SetAxisRaw({0.5f, 0});
    set->SetDisabled(true);
    EXPECT_EQ(axis.axis(), Vector2(0.5f, 0));  // not yet rewritten
    // The raw value is silenced as soon as the set is disabled, unlike the processed one above.
    EXPECT_EQ(axis.axisRaw(), Vector2(0, 0));
    axis.SetAxisRaw({0.5f, 0});
    EXPECT_EQ(axis.axis(), Vector2(0, 0));
    set->SetDisabled(false);
    // Enabling the set brings nothing back: the last write was processed as zero.
    EXPECT_EQ(axis.axis(), Vector2(0, 0));
    axis.SetAxisRaw({0.5f, 0});
    EXPECT_EQ(axis.axis(), Vector2(0.5f, 0));
}

}  // namespace
