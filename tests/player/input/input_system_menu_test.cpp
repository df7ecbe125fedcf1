/*
 * Fixes which menu actions the controls of the keyboard, touch layout and gamepad hold, and how
 * the map's zoom and pan axes are fed. The table rows hold their controls on one device, step a
 * frame and compare the complete list of held actions. Several controls can lead to one action,
 * and a modifier key can turn one action into another. Separate tests cover zoom, which is the
 * difference of two opposing controls, and touch directions, where a stick axis and a D-pad axis
 * share one button.
 */
#include "player/input/input_system_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "input_fixture.h"
#include "player/input/input_controller_keyboard_menu.h"
#include "player/input/input_controller_mobile_menu.h"
#include "player/input/input_controller_x_input_menu.h"
#include "support/printers.h"

namespace {

using engine::GamepadButton;
using engine::GamepadSide;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using input_test::BindingCase;
using input_test::Device;
using input_test::InputButton;
using input_test::InputFixture;
using ::testing::IsEmpty;
using veyran::testing::PrintTo;

using Button = InputButton InputSystem_Menu::*;
// The order here is the order in which Held reports, so a row with two actions has to follow it:
// the diagonal stick expects moveUp before moveRight.
const std::vector<std::pair<std::string, Button>> kButtons = {
    {"moveUp", &InputSystem_Menu::moveUp},
    {"moveDown", &InputSystem_Menu::moveDown},
    {"moveLeft", &InputSystem_Menu::moveLeft},
    {"moveRight", &InputSystem_Menu::moveRight},
    {"confirm", &InputSystem_Menu::confirm},
    {"back", &InputSystem_Menu::back},
    {"quit", &InputSystem_Menu::quit},
    {"pause", &InputSystem_Menu::pause},
    {"tabLeft", &InputSystem_Menu::tabLeft},
    {"tabRight", &InputSystem_Menu::tabRight},
    {"recenterMap", &InputSystem_Menu::recenterMap},
};

std::vector<std::string> Held(const InputSystem_Menu& set) {
    return input_test::Held(set, kButtons);
}

class MenuSetTest : public InputFixture {
protected:
    // All three pollers share the menu set, so a test needs only Use() to change which one writes.
    MenuSetTest() {
        AddPoller<InputController_Keyboard_Menu>(menu, keyboard);
        AddPoller<InputController_Mobile_Menu>(menu, touch);
        AddPoller<InputController_XInput_Menu>(menu, gamepad);
    }
};

class MenuBindings : public MenuSetTest, public ::testing::WithParamInterface<BindingCase> {};

// The control is held before the first frame, with no idle frame ahead of it, and only levels are
// compared; edges are not looked at.
TEST_P(MenuBindings, AControlHoldsExactlyItsActions) {
    Use(GetParam().device);
    GetParam().hold();
    StepFrames(1);
    EXPECT_EQ(Held(*menu), GetParam().held);
    Input::ReleaseAll();
    StepFrames(1);
    EXPECT_THAT(Held(*menu), IsEmpty());
}

// Takes a list so that a row can hold a chord such as LeftShift with Tab within one frame. The
// list is captured by value because the argument is gone by the time hold() runs.
std::function<void()> Keys(std::vector<KeyCode> keys) {
    return [keys] {
        for (KeyCode key : keys) Input::SetKey(key, true);
    };
}
std::function<void()> Touch(const char* name) {
    return [name] { Input::SetTouchButton(name, true); };
}
std::function<void()> TouchAxis(const char* name, float value) {
    return [name, value] { Input::SetTouchAxis(name, value); };
}
std::function<void()> Pad(GamepadButton button) {
    return [button] { Input::SetGamepadButton(0, button, true); };
}
// Moves the left stick, the one that navigates; the right stick pans the map instead.
std::function<void()> Stick(Vector2 value) {
    return [value] { Input::SetGamepadStick(0, GamepadSide::Left, value); };
}

// Tab alone is tabRight, but with LeftShift it becomes tabLeft. The exact comparison also demands
// that the chord does not report tabRight alongside. Each direction can come from a letter or an
// arrow key, and a row presses only one of the two.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, MenuBindings,
    ::testing::Values(
        BindingCase{"W", Device::Keyboard, Keys({KeyCode::W}), {"moveUp"}},
        BindingCase{"UpArrow", Device::Keyboard, Keys({KeyCode::UpArrow}), {"moveUp"}},
        BindingCase{"S", Device::Keyboard, Keys({KeyCode::S}), {"moveDown"}},
        BindingCase{"DownArrow", Device::Keyboard, Keys({KeyCode::DownArrow}), {"moveDown"}},
        BindingCase{"A", Device::Keyboard, Keys({KeyCode::A}), {"moveLeft"}},
        BindingCase{"LeftArrow", Device::Keyboard, Keys({KeyCode::LeftArrow}), {"moveLeft"}},
        BindingCase{"D", Device::Keyboard, Keys({KeyCode::D}), {"moveRight"}},
        BindingCase{"RightArrow", Device::Keyboard, Keys({KeyCode::RightArrow}), {"moveRight"}},
        BindingCase{"Space", Device::Keyboard, Keys({KeyCode::Space}), {"confirm"}},
        BindingCase{"Return", Device::Keyboard, Keys({KeyCode::Return}), {"confirm"}},
        BindingCase{"Backspace", Device::Keyboard, Keys({KeyCode::Backspace}), {"back"}},
        BindingCase{"F", Device::Keyboard, Keys({KeyCode::F}), {"quit"}},
        BindingCase{"Escape", Device::Keyboard, Keys({KeyCode::Escape}), {"pause"}},
        BindingCase{"Q", Device::Keyboard, Keys({KeyCode::Q}), {"tabLeft"}},
        BindingCase{"ShiftTab", Device::Keyboard, Keys({KeyCode::LeftShift, KeyCode::Tab}), {"tabLeft"}},
        BindingCase{"E", Device::Keyboard, Keys({KeyCode::E}), {"tabRight"}},
        BindingCase{"Tab", Device::Keyboard, Keys({KeyCode::Tab}), {"tabRight"}},
        BindingCase{"C", Device::Keyboard, Keys({KeyCode::C}), {"recenterMap"}}));

// A direction can come from the stick axis or the D-pad axis, and either alone is enough. The last
// row expects an empty list: Left_Button holds nothing in the menu, though it drives interact and
// attackLight in the character set.
INSTANTIATE_TEST_SUITE_P(
    Touch, MenuBindings,
    ::testing::Values(
        BindingCase{"StickUp", Device::Touch, TouchAxis("Vertical", 0.7f), {"moveUp"}},
        BindingCase{"DpadUp", Device::Touch, TouchAxis("Vertical_Dpad", 0.7f), {"moveUp"}},
        BindingCase{"StickDown", Device::Touch, TouchAxis("Vertical", -0.7f), {"moveDown"}},
        BindingCase{"DpadLeft", Device::Touch, TouchAxis("Horizontal_Dpad", -0.7f), {"moveLeft"}},
        BindingCase{"StickRight", Device::Touch, TouchAxis("Horizontal", 0.7f), {"moveRight"}},
        BindingCase{"Bottom", Device::Touch, Touch("Bottom_Button"), {"confirm"}},
        BindingCase{"Right", Device::Touch, Touch("Right_Button"), {"back"}},
        BindingCase{"Top", Device::Touch, Touch("Top_Button"), {"quit"}},
        BindingCase{"Options", Device::Touch, Touch("Options_Button"), {"pause"}},
        BindingCase{"L1", Device::Touch, Touch("L1_Button"), {"tabLeft"}},
        BindingCase{"R1", Device::Touch, Touch("R1_Button"), {"tabRight"}},
        BindingCase{"StickClick", Device::Touch, Touch("RightStick_ButtonDown"), {"recenterMap"}},
        BindingCase{"Left", Device::Touch, Touch("Left_Button"), {}}));

// The stick's two axes are judged separately, so (0.65, 0.65) holds two directions at once. The
// press point is exclusive here: a stick at exactly 0.6 holds nothing, unlike a trigger in the
// character set, which presses at 0.6.
INSTANTIATE_TEST_SUITE_P(
    Gamepad, MenuBindings,
    ::testing::Values(
        BindingCase{"StickUp", Device::Gamepad, Stick({0, 0.7f}), {"moveUp"}},
        BindingCase{"DPadUp", Device::Gamepad, Pad(GamepadButton::DPadUp), {"moveUp"}},
        BindingCase{"StickDown", Device::Gamepad, Stick({0, -0.7f}), {"moveDown"}},
        BindingCase{"DPadDown", Device::Gamepad, Pad(GamepadButton::DPadDown), {"moveDown"}},
        BindingCase{"StickLeft", Device::Gamepad, Stick({-0.7f, 0}), {"moveLeft"}},
        BindingCase{"DPadRight", Device::Gamepad, Pad(GamepadButton::DPadRight), {"moveRight"}},
        BindingCase{"StickDiagonal", Device::Gamepad, Stick({0.65f, 0.65f}), {"moveUp", "moveRight"}},
        BindingCase{"StickShort", Device::Gamepad, Stick({0.6f, 0}), {}},
        BindingCase{"A", Device::Gamepad, Pad(GamepadButton::A), {"confirm"}},
        BindingCase{"B", Device::Gamepad, Pad(GamepadButton::B), {"back"}},
        BindingCase{"Y", Device::Gamepad, Pad(GamepadButton::Y), {"quit"}},
        BindingCase{"Start", Device::Gamepad, Pad(GamepadButton::Start), {"pause"}},
        BindingCase{"LeftShoulder", Device::Gamepad, Pad(GamepadButton::LeftShoulder), {"tabLeft"}},
        BindingCase{"RightShoulder", Device::Gamepad, Pad(GamepadButton::RightShoulder), {"tabRight"}},
        BindingCase{"StickClick", Device::Gamepad, Pad(GamepadButton::RightStick), {"recenterMap"}}));

// Keys and mouse buttons held together in one frame, and the zoom they must add up to.
struct ZoomCase {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<int> mouseButtons;
    float zoom;
};

class KeyboardZoom : public MenuSetTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(KeyboardZoom, InIsPlusOneOutMinusOneAndBothCancel) {
    Use(Device::Keyboard);
    for (KeyCode key : GetParam().keys) Input::SetKey(key, true);
    for (int button : GetParam().mouseButtons) Input::SetMouseButton(button, true);
    StepFrames(1);
    // Zoom uses only the y component; x stays 0 in each case.
    EXPECT_EQ(menu->zoomAxis.axis(), Vector2(0, GetParam().zoom));
}

// Zooming in is Z or the left mouse button, zooming out X or the right one. The row with Z and the
// right mouse button shows that a key and a mouse button cancel too: 1 - 1 = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardZoom,
    ::testing::Values(ZoomCase{"Z", {KeyCode::Z}, {}, 1}, ZoomCase{"LeftMouse", {}, {0}, 1},
                      ZoomCase{"X", {KeyCode::X}, {}, -1}, ZoomCase{"RightMouse", {}, {1}, -1},
                      ZoomCase{"ZAndX", {KeyCode::Z, KeyCode::X}, {}, 0},
                      ZoomCase{"ZAndRightMouse", {KeyCode::Z}, {1}, 0}, ZoomCase{"Neither", {}, {}, 0}));

TEST_F(MenuSetTest, PadTriggersZoomAndTheRightStickPans) {
    Use(Device::Gamepad);
    Input::SetGamepadTrigger(0, GamepadSide::Right, 0.9f);
    // Zoom takes the trigger values as they are, without press and release points: 0.4 would count
    // as released for a trigger button, yet here it is subtracted in full.
    Input::SetGamepadTrigger(0, GamepadSide::Left, 0.4f);
    Input::SetGamepadStick(0, GamepadSide::Right, {0.3f, -0.4f});
    StepFrames(1);
    // Right minus left, 0.9 - 0.4 = 0.5, compared with a tolerance because the float subtraction
    // may round.
    EXPECT_NEAR(menu->zoomAxis.y(), 0.5f, 1e-6f);
    EXPECT_EQ(menu->panAxis.axis(), Vector2(0.3f, -0.4f));
}

TEST_F(MenuSetTest, TheMousePansTheMapOnTheKeyboard) {
    Use(Device::Keyboard);
    Input::MoveMouse({0.5f, 0});
    StepFrames(1);
    // The movement arrives unscaled, 0.5 as 0.5, whereas the character set multiplies mouse
    // movement by 0.00666.
    EXPECT_EQ(menu->panAxis.axis(), Vector2(0.5f, 0));
}

TEST_F(MenuSetTest, TouchDirectionsHoldWhileStickAndDpadAreBothBetweenTheThresholds) {
    Use(Device::Touch);
    // The stick alone presses moveUp, with the D-pad axis still at 0: a low value on one axis does
    // not block a press by the other.
    Input::SetTouchAxis("Vertical", 0.7f);
    StepFrames(1);
    ASSERT_TRUE(menu->moveUp.onDown());

    // With both axes at 0.5 there is neither a press nor a release, so the poller leaves the
    // button untouched.
    Input::SetTouchAxis("Vertical", 0.5f);
    Input::SetTouchAxis("Vertical_Dpad", 0.5f);
    StepFrames(1);
    EXPECT_TRUE(menu->moveUp.down());
    EXPECT_TRUE(menu->moveUp.onDown());  // not updated, so the edge is still there

    Input::SetTouchAxis("Vertical_Dpad", 0);  // one of them below the release point is enough
    // The stick still stands at 0.5, so this release comes from the D-pad axis alone.
    StepFrames(1);
    EXPECT_TRUE(menu->moveUp.onUp());
    // Letting go of up must not press its opposite, which needs a clearly negative value; the axes
    // are at 0.5 and 0.
    EXPECT_FALSE(menu->moveDown.down());
}

}  // namespace
