/*
 * Exercises the static Input interface directly, without scripts: keys, mouse, pads, touch
 * controls and rumble. The state belongs to the input service of the current runtime, so a new
 * runtime starts neutral. Key and pad writes can be read back at once, while mouse movement and
 * smoothed touch axes change only when a frame is stepped. Bad indices, names and values are
 * logged and leave a neutral reading, and the fixture's log is checked for the message.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/input/detail/input_service.h"
#include "support/runtime_fixture.h"

namespace {

using engine::GamepadButton;
using engine::GamepadSide;
using engine::Input;
using engine::KeyCode;
using engine::LogLevel;
using engine::Vector2;

class InputTest : public veyran::testing::RuntimeTest {};

TEST_F(InputTest, AFreshRuntimeStartsWithNothingHeldAndEveryPadDisconnected) {
    Input::SetKey(KeyCode::Space, true);
    Input::SetMouseButton(0, true);
    Input::SetGamepadButton(1, GamepadButton::A, true);
    Input::SetTouchButton("Bottom_Button", true);
    // Shows that writes do take effect, so the neutral readings below come from the new runtime.
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));

    // The old runtime is destroyed first. Assigning the new one directly would construct it while
    // the old one was still alive.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();

    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::IsGamepadConnected(1));
    EXPECT_FALSE(Input::GetGamepad(1).IsPressed(GamepadButton::A));
    EXPECT_FALSE(Input::GetTouchButton("Bottom_Button"));
}

TEST_F(InputTest, ReadsAndWritesGoToTheDevicesTheRuntimeMadeAtItsConstruction) {
    // The address is compared again after a write, to show that reads and writes use this same
    // service and do not replace it.
    const engine::InputService* devices = &runtime->Get<engine::InputService>();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetGamepad(0).connected);
    EXPECT_EQ(Input::platform(), engine::RuntimePlatform::LinuxDesktop);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    Input::SetKey(KeyCode::Space, true);
    EXPECT_EQ(&runtime->Get<engine::InputService>(), devices);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, WritingToAPadConnectsItAndDisconnectingReleasesEverything) {
    // No explicit connect comes first: the first write to a pad is enough to connect it.
    Input::SetGamepadStick(2, GamepadSide::Left, {0.5f, -0.25f});
    Input::SetGamepadTrigger(2, GamepadSide::Right, 0.75f);
    Input::SetGamepadButton(2, GamepadButton::Start, true);
    engine::GamepadState pad = Input::GetGamepad(2);
    EXPECT_TRUE(pad.connected);
    EXPECT_EQ(pad.leftStick, Vector2(0.5f, -0.25f));
    EXPECT_FLOAT_EQ(pad.rightTrigger, 0.75f);
    EXPECT_TRUE(pad.IsPressed(GamepadButton::Start));
    EXPECT_FALSE(pad.IsPressed(GamepadButton::Back));

    Input::SetGamepadConnected(2, false);
    // The local state is a copy from before the disconnect, so it has to be fetched again.
    pad = Input::GetGamepad(2);
    EXPECT_FALSE(pad.connected);
    EXPECT_FALSE(pad.IsPressed(GamepadButton::Start));
    EXPECT_FLOAT_EQ(pad.rightTrigger, 0);

    // Reconnecting must not bring back the button that was down at the disconnect.
    Input::SetGamepadConnected(2, true);
    EXPECT_FALSE(Input::GetGamepad(2).IsPressed(GamepadButton::Start));  // plugged back in, released
}

class BadPadIndexTest : public InputTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadPadIndexTest, IsLoggedAndReadsAsADisconnectedPad) {
    const int pad = GetParam();
    // Every call takes the bad index, and none may reach a real pad. Clamping -1 to 0 or 4 to 3
    // would connect a valid pad, which the loop at the end would catch.
    Input::SetGamepadButton(pad, GamepadButton::A, true);
    Input::SetRumble(pad, 1, 1);
    const engine::GamepadState state = Input::GetGamepad(pad);
    EXPECT_FALSE(state.connected);
    EXPECT_EQ(state.buttons, 0);
    EXPECT_FLOAT_EQ(Input::GetRumble(pad).lowFrequency, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pad index " + std::to_string(pad) + " is outside 0 to 3"));
    for (int valid = 0; valid < Input::kGamepadCount; ++valid) EXPECT_FALSE(Input::IsGamepadConnected(valid));
}

// One below the first index, one past the last, and one far outside.
INSTANTIATE_TEST_SUITE_P(Cases, BadPadIndexTest, ::testing::Values(-1, 4, 1000));

TEST_F(InputTest, MouseMovementIsReportedForTheOneFrameAfterItWasMade) {
    // Moves made between two frames add up: 3 + 2 across and 1 + 0 along y give the 5 and 1 read
    // after the step.
    Input::MoveMouse({3, 1});
    Input::MoveMouse({2, 0});
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));  // not before the next frame begins
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 1);
    StepFrames(1);
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));
}

// Each axis is the sum of its held keys: D gives 1 and the down arrow -1. Adding the left arrow to
// D makes 1 - 1 = 0, though the two come from different key sets.
TEST_F(InputTest, HorizontalAndVerticalComeFromTheLetterAndArrowKeys) {
    Input::SetKey(KeyCode::D, true);
    Input::SetKey(KeyCode::DownArrow, true);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1);
    Input::SetKey(KeyCode::LeftArrow, true);  // both ways cancel out
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

// Game code may read an axis every frame, so a wrong name is reported once and not on each read.
TEST_F(InputTest, AnUnknownAxisNameIsLoggedOnceAndReadsZero) {
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Z"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Z"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "there is no axis \"Mouse Z\""), 1);
}

TEST_F(InputTest, SmoothedTouchAxesFollowTheirRawValueOverRealTime) {
    Input::SetTouchAxis("Right_Trigger", 1);
    EXPECT_FLOAT_EQ(Input::GetTouchAxisRaw("Right_Trigger"), 1);
    // The smoothed value moves only when a frame passes, so it is still 0 right after the raw
    // value has changed.
    EXPECT_FLOAT_EQ(Input::GetTouchAxis("Right_Trigger"), 0);
    StepFrames(5);  // 3 units per second over 0.1 s
    EXPECT_NEAR(Input::GetTouchAxis("Right_Trigger"), 0.3f, 1e-5f);
    // Another 0.4 s at 3 units per second would bring 0.3 to 1.5; the value stops at the raw value
    // of 1.
    StepFrames(20);
    EXPECT_FLOAT_EQ(Input::GetTouchAxis("Right_Trigger"), 1);

    // A smoothing of 0 turns the gradual approach off: one frame takes the value from 1 straight
    // to -0.5, where a rate of 3 would have moved it by 0.06.
    Input::SetTouchAxisSmoothing(0);
    Input::SetTouchAxis("Right_Trigger", -0.5f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetTouchAxis("Right_Trigger"), -0.5f);
}

TEST_F(InputTest, UnknownTouchControlsAndMouseButtonsAreLoggedAndReadNeutral) {
    Input::SetTouchButton("Middle_Button", true);
    EXPECT_FALSE(Input::GetTouchButton("Middle_Button"));
    EXPECT_FLOAT_EQ(Input::GetTouchAxis("Throttle"), 0);
    // Mouse buttons run from 0 to 2, so 3 is the first invalid one.
    Input::SetMouseButton(3, true);
    EXPECT_FALSE(Input::GetMouseButton(3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the touch layout has no button \"Middle_Button\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the touch layout has no axis \"Throttle\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mouse button 3 is not 0 (left), 1 (right) or 2 (middle)"));
}

TEST_F(InputTest, OutOfRangeValuesAreClampedAndNonFiniteOnesRefused) {
    // Only the component out of range changes: x goes from 2 to 1 and y stays at -0.5.
    Input::SetGamepadStick(0, GamepadSide::Right, {2, -0.5f});
    EXPECT_EQ(Input::GetGamepad(0).rightStick, Vector2(1, -0.5f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it is clamped"));

    // NaN has no nearest valid value and an infinity is refused as well, so both controls keep
    // their 0 and each write logs one error.
    Input::SetGamepadTrigger(0, GamepadSide::Left, std::numeric_limits<float>::quiet_NaN());
    Input::SetTouchAxis("Horizontal", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Input::GetGamepad(0).leftTrigger, 0);
    EXPECT_FLOAT_EQ(Input::GetTouchAxisRaw("Horizontal"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "must be a finite number"), 2);
}

TEST_F(InputTest, ReleaseAllKeepsPadsConnectedAndStopsRumble) {
    Input::SetKey(KeyCode::E, true);
    Input::SetGamepadButton(0, GamepadButton::B, true);
    Input::SetRumble(0, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(Input::GetRumble(0).highFrequency, 0.25f);
    Input::ReleaseAll();
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    // Unlike a disconnect, this clears what is held but leaves the pad connected.
    EXPECT_TRUE(Input::IsGamepadConnected(0));
    EXPECT_FALSE(Input::GetGamepad(0).IsPressed(GamepadButton::B));
    EXPECT_FLOAT_EQ(Input::GetRumble(0).lowFrequency, 0);
}

}  // namespace
