/*
 * Checks how a scripted tap, which releases its control one frame later, gets along with other
 * input to the same control. A later press takes over and the control stays held, whether it comes
 * from the script or from code, while input to another control leaves the tap's release in place.
 * Each test plays a short script, steps 0.02 s frames and reads the state through Input.
 */
#include "engine/input/detail/input_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::InputScript;
using engine::InputScriptError;
using engine::KeyCode;
using veyran::testing::PrintTo;

class TapTest : public veyran::testing::RuntimeTest {
protected:
    // Must run before any frame is stepped, since lines at 0 are applied on the first one.
    void Play(const std::string& text) {
        InputScript script;
        InputScriptError error;
        ASSERT_TRUE(InputScript::Parse(text, "test.input", script, error)) << error.Describe();
        Input::PlayScript(std::move(script));
    }
};

// One control of each kind, as a script names it, and how to read it.
struct ControlCase {
    const char* name;
    const char* control;
    // Called after frames have been stepped, so it reads the state at that moment and not when the
    // case was built.
    std::function<bool()> held;
};

class TapThenPress : public TapTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(TapThenPress, APressInTheTapsFrameKeepsTheControlHeld) {
    const std::string control = GetParam().control;
    // Both lines fall on the first frame, in script order. The three frames stepped later give a
    // leftover release time to show itself.
    Play("at 0 tap " + control + "\nat 0 press " + control + "\n");
    StepFrames(1);
    ASSERT_TRUE(GetParam().held());
    StepFrames(3);
    EXPECT_TRUE(GetParam().held());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TapThenPress,
    ::testing::Values(
        ControlCase{"Key", "key Space", [] { return Input::GetKey(KeyCode::Space); }},
        ControlCase{"Mouse", "mouse right", [] { return Input::GetMouseButton(1); }},
        ControlCase{"Pad", "pad 2 B", [] { return Input::GetGamepad(2).IsPressed(GamepadButton::B); }},
        ControlCase{"Touch", "touch Bottom_Button", [] { return Input::GetTouchButton("Bottom_Button"); }}),
    veyran::testing::CaseName());

TEST_F(TapTest, APressOnTheNextFrameKeepsTheControlHeld) {
    Play("at 0 tap key Space\nat 0.04 press key Space\n");
    StepFrames(1);
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    StepFrames(1);  // the tap's release and the press meet at this input point; the press is later
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    StepFrames(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

TEST_F(TapTest, APressByCodeAfterTheTapKeepsTheControlHeld) {
    Play("at 0 tap pad 0 A\n");
    StepFrames(1);
    // Runs between frames, after the tap went down and before its release is due, so the press has
    // to cancel that release.
    Input::SetGamepadButton(0, GamepadButton::A, true);
    StepFrames(2);
    EXPECT_TRUE(Input::GetGamepad(0).IsPressed(GamepadButton::A));
}

TEST_F(TapTest, APressOfAnotherControlLeavesTheTapToEnd) {
    // The same pad with another button, and the same button on another pad: a match on only one of
    // the two would wrongly cancel the tap.
    Play("at 0 tap pad 0 A\nat 0 press pad 0 B\nat 0 press pad 1 A\n");
    StepFrames(2);
    EXPECT_FALSE(Input::GetGamepad(0).IsPressed(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepad(0).IsPressed(GamepadButton::B));
    EXPECT_TRUE(Input::GetGamepad(1).IsPressed(GamepadButton::A));
}

TEST_F(TapTest, APadDisconnectedInTheTapsFrameStaysDisconnected) {
    Play("at 0 tap pad 1 A\nat 0 disconnect 1\n");
    StepFrames(2);
    // Writing to a pad connects it, so a tap release that still ran on the second frame could
    // bring the pad back.
    EXPECT_FALSE(Input::IsGamepadConnected(1));
}

TEST_F(TapTest, TheSecondTapAfterAPressAndReleaseIsOneFrameAgain) {
    Play(
        "at 0 tap key E\nat 0 press key E\nat 0.1 release key E\n"
        "at 0.2 tap key E\n");
    // The tenth frame. The press at 0 cancelled the first tap's release, and that must not carry
    // over: the second tap still ends on the eleventh frame.
    StepSeconds(0.2f);  // the second tap's frame
    ASSERT_TRUE(Input::GetKey(KeyCode::E));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
}

}  // namespace
