/*
 * Fixes which character actions each control of the keyboard, touch layout and gamepad holds, and
 * how sticks, triggers and mouse become axes. The table-driven tests hold one control, step a
 * frame and compare the whole list of held actions, so an extra action fails just as a missing one
 * does. The others follow values that depend on earlier frames, such as trigger hysteresis, axis
 * smoothing and the easing of the wheel. One poller per device sits on the same player, and the
 * chosen device decides which of them writes.
 */
#include "player/input/input_system_character.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/touch_layout.h"
#include "input_fixture.h"
#include "player/input/input_controller_keyboard_character.h"
#include "player/input/input_controller_mobile_character.h"
#include "player/input/input_controller_x_input_character.h"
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
using input_test::InputDeviceData;
using input_test::InputFixture;
using ::testing::IsEmpty;

using Button = InputButton InputSystem_Character::*;
// Held reports names in this order, and the binding rows are compared with it as ordered lists:
// Space has to expect jump before selectAlienOnWheel. A button missing here would go unnoticed by
// the exact comparison.
const std::vector<std::pair<std::string, Button>> kButtons = {
    {"jump", &InputSystem_Character::jump},
    {"interact", &InputSystem_Character::interact},
    {"dodge", &InputSystem_Character::dodge},
    {"attackLight", &InputSystem_Character::attackLight},
    {"attackHeavy", &InputSystem_Character::attackHeavy},
    {"recenterCamera", &InputSystem_Character::recenterCamera},
    {"pause", &InputSystem_Character::pause},
    {"walk", &InputSystem_Character::walk},
    {"favoriteLeft", &InputSystem_Character::favoriteLeft},
    {"favoriteRight", &InputSystem_Character::favoriteRight},
    {"favoriteUp", &InputSystem_Character::favoriteUp},
    {"favoriteDown", &InputSystem_Character::favoriteDown},
    {"alienAbility1", &InputSystem_Character::alienAbility1},
    {"alienAbility2", &InputSystem_Character::alienAbility2},
    {"revive", &InputSystem_Character::revive},
    {"openAlienSelectionWheel", &InputSystem_Character::openAlienSelectionWheel},
    {"selectAlienOnWheel", &InputSystem_Character::selectAlienOnWheel},
    {"debugFly", &InputSystem_Character::debugFly},
};

// The qualified call reaches the shared template, which takes the table as a second argument,
// rather than this overload.
std::vector<std::string> Held(const InputSystem_Character& set) {
    return input_test::Held(set, kButtons);
}

class CharacterSetTest : public InputFixture {
protected:
    CharacterSetTest() {
        AddPoller<InputController_Keyboard_Character>(character, keyboard);
        AddPoller<InputController_Mobile_Character>(character, touch);
        AddPoller<InputController_XInput_Character>(character, gamepad);
    }
};

class CharacterBindings : public CharacterSetTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(CharacterBindings, AControlHoldsExactlyItsActions) {
    Use(GetParam().device);
    // An idle frame on the chosen device shows that nothing is held beforehand, so what is held
    // later comes from the row's control.
    StepFrames(1);
    ASSERT_THAT(Held(*character), IsEmpty());
    GetParam().hold();
    StepFrames(1);
    EXPECT_EQ(Held(*character), GetParam().held);
    for (const auto& [name, button] : kButtons) {
        // The control went down within this single frame, so an action that reads held must carry
        // its down edge as well.
        if ((character->*button).down()) {
            EXPECT_TRUE((character->*button).onDown()) << name;
        }
    }
    // One frame is enough for triggers and axes too: a value back at rest lies below the release
    // point, not in the band where a hold is kept.
    Input::ReleaseAll();
    StepFrames(1);
    EXPECT_THAT(Held(*character), IsEmpty());
}

// This and the builders below return the act of holding instead of performing it. Table rows are
// built when the suites are set up, before a fixture exists, so the input may be touched only once
// the test body calls hold().
std::function<void()> Key(KeyCode key) {
    return [key] { Input::SetKey(key, true); };
}
std::function<void()> Mouse(int button) {
    return [button] { Input::SetMouseButton(button, true); };
}
// The pointer is captured, not the text, so callers pass string literals, which live as long as
// the program.
std::function<void()> Touch(const char* name) {
    return [name] { Input::SetTouchButton(name, true); };
}
std::function<void()> TouchAxis(const char* name, float value) {
    return [name, value] { Input::SetTouchAxis(name, value); };
}
// Pad 0 is the one read while the set keeps its default player index.
std::function<void()> Pad(GamepadButton button) {
    return [button] { Input::SetGamepadButton(0, button, true); };
}
// A full pull of 1 lies well past the press point of 0.6.
std::function<void()> Trigger(GamepadSide side) {
    return [side] { Input::SetGamepadTrigger(0, side, 1); };
}

// The favorites are not in numeric order of direction: One is down, Two left, Three up and Four
// right. Space and the left mouse button also select on the wheel, hence two actions in their
// rows.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, CharacterBindings,
    ::testing::Values(
        BindingCase{"Space", Device::Keyboard, Key(KeyCode::Space), {"jump", "selectAlienOnWheel"}},
        BindingCase{"E", Device::Keyboard, Key(KeyCode::E), {"interact"}},
        BindingCase{"LeftControl", Device::Keyboard, Key(KeyCode::LeftControl), {"dodge"}},
        BindingCase{"LeftMouse", Device::Keyboard, Mouse(0), {"attackLight", "selectAlienOnWheel"}},
        BindingCase{"RightMouse", Device::Keyboard, Mouse(1), {"attackHeavy"}},
        BindingCase{"MiddleMouse", Device::Keyboard, Mouse(2), {"recenterCamera"}},
        BindingCase{"Escape", Device::Keyboard, Key(KeyCode::Escape), {"pause"}},
        BindingCase{"LeftShift", Device::Keyboard, Key(KeyCode::LeftShift), {"walk"}},
        BindingCase{"Two", Device::Keyboard, Key(KeyCode::Alpha2), {"favoriteLeft"}},
        BindingCase{"Four", Device::Keyboard, Key(KeyCode::Alpha4), {"favoriteRight"}},
        BindingCase{"Three", Device::Keyboard, Key(KeyCode::Alpha3), {"favoriteUp"}},
        BindingCase{"One", Device::Keyboard, Key(KeyCode::Alpha1), {"favoriteDown"}},
        BindingCase{"R", Device::Keyboard, Key(KeyCode::R), {"alienAbility1"}},
        BindingCase{"Q", Device::Keyboard, Key(KeyCode::Q), {"alienAbility2"}},
        BindingCase{"Tab", Device::Keyboard, Key(KeyCode::Tab), {"openAlienSelectionWheel"}},
        BindingCase{"BackQuote", Device::Keyboard, Key(KeyCode::BackQuote), {"debugFly"}}));

// Each D-pad axis serves two actions, told apart by sign: -0.7 on Horizontal_Dpad holds
// favoriteLeft, 0.7 holds favoriteRight. L1 and R1 both open the wheel. No row expects walk or
// debugFly, which touch does not write.
INSTANTIATE_TEST_SUITE_P(
    Touch, CharacterBindings,
    ::testing::Values(
        BindingCase{"Bottom", Device::Touch, Touch("Bottom_Button"), {"jump", "selectAlienOnWheel"}},
        BindingCase{"Left", Device::Touch, Touch("Left_Button"), {"interact", "attackLight"}},
        BindingCase{"Right", Device::Touch, Touch("Right_Button"), {"dodge"}},
        BindingCase{"Top", Device::Touch, Touch("Top_Button"), {"attackHeavy"}},
        BindingCase{"StickClick", Device::Touch, Touch("RightStick_ButtonDown"), {"recenterCamera"}},
        BindingCase{"Options", Device::Touch, Touch("Options_Button"), {"pause"}},
        BindingCase{"DpadLeft", Device::Touch, TouchAxis("Horizontal_Dpad", -0.7f), {"favoriteLeft"}},
        BindingCase{"DpadRight", Device::Touch, TouchAxis("Horizontal_Dpad", 0.7f), {"favoriteRight"}},
        BindingCase{"DpadUp", Device::Touch, TouchAxis("Vertical_Dpad", 0.7f), {"favoriteUp"}},
        BindingCase{"DpadDown", Device::Touch, TouchAxis("Vertical_Dpad", -0.7f), {"favoriteDown"}},
        BindingCase{"RightTrigger", Device::Touch, TouchAxis("Right_Trigger", 1), {"alienAbility1"}},
        BindingCase{"LeftTrigger", Device::Touch, TouchAxis("Left_Trigger", 1), {"alienAbility2"}},
        BindingCase{"L1", Device::Touch, Touch("L1_Button"), {"openAlienSelectionWheel"}},
        BindingCase{"R1", Device::Touch, Touch("R1_Button"), {"openAlienSelectionWheel"}}));

// These rows expect the same actions as the touch table, control for control, plus Back for
// debugFly.
INSTANTIATE_TEST_SUITE_P(
    Gamepad, CharacterBindings,
    ::testing::Values(
        BindingCase{"A", Device::Gamepad, Pad(GamepadButton::A), {"jump", "selectAlienOnWheel"}},
        BindingCase{"X", Device::Gamepad, Pad(GamepadButton::X), {"interact", "attackLight"}},
        BindingCase{"B", Device::Gamepad, Pad(GamepadButton::B), {"dodge"}},
        BindingCase{"Y", Device::Gamepad, Pad(GamepadButton::Y), {"attackHeavy"}},
        BindingCase{"StickClick", Device::Gamepad, Pad(GamepadButton::RightStick), {"recenterCamera"}},
        BindingCase{"Start", Device::Gamepad, Pad(GamepadButton::Start), {"pause"}},
        BindingCase{"DPadLeft", Device::Gamepad, Pad(GamepadButton::DPadLeft), {"favoriteLeft"}},
        BindingCase{"DPadRight", Device::Gamepad, Pad(GamepadButton::DPadRight), {"favoriteRight"}},
        BindingCase{"DPadUp", Device::Gamepad, Pad(GamepadButton::DPadUp), {"favoriteUp"}},
        BindingCase{"DPadDown", Device::Gamepad, Pad(GamepadButton::DPadDown), {"favoriteDown"}},
        BindingCase{"RightTrigger", Device::Gamepad, Trigger(GamepadSide::Right), {"alienAbility1"}},
        BindingCase{"LeftTrigger", Device::Gamepad, Trigger(GamepadSide::Left), {"alienAbility2"}},
        BindingCase{
            "LeftShoulder", Device::Gamepad, Pad(GamepadButton::LeftShoulder), {"openAlienSelectionWheel"}},
        BindingCase{
            "RightShoulder", Device::Gamepad, Pad(GamepadButton::RightShoulder), {"openAlienSelectionWheel"}},
        BindingCase{"Back", Device::Gamepad, Pad(GamepadButton::Back), {"debugFly"}}));

TEST_F(CharacterSetTest, NoDeviceWritesReviveAndOnlyTheKeyboardWalksOrFlies) {
    for (Device device : {Device::Keyboard, Device::Touch, Device::Gamepad}) {
        Use(device);
        // Everything is held at once, so the outcome does not rest on knowing the bindings: an
        // action that still reads up has no control on this device among those held.
        for (int key = 0; key < engine::kKeyCodeCount; ++key) Input::SetKey(static_cast<KeyCode>(key), true);
        for (int button = 0; button < Input::kMouseButtonCount; ++button) Input::SetMouseButton(button, true);
        for (auto name : engine::TouchLayout::kButtons) Input::SetTouchButton(name, true);
        for (auto name : engine::TouchLayout::kAxes) Input::SetTouchAxis(name, 1);
        Input::SetGamepad(0, {true, 0xFFFF, {1, 1}, {1, 1}, 1, 1});
        StepFrames(1);
        EXPECT_FALSE(character->revive.down());
        EXPECT_EQ(character->walk.down(), device == Device::Keyboard);
        // BackQuote on the keyboard and Back on the pad both hold debugFly, so touch is the one
        // device that leaves it up.
        EXPECT_EQ(character->debugFly.down(), device != Device::Touch);
        // Letting go and stepping on the old device brings the set back to rest before the next
        // pass switches over.
        Input::ReleaseAll();
        StepFrames(1);
    }
}

TEST_F(CharacterSetTest, TriggersPressAtPointSixReleaseAtPointFourAndHoldInBetween) {
    Use(Device::Gamepad);
    // Each call runs a frame and returns down with onDown, so the expectations below form one
    // sequence and cannot be reordered.
    const auto trigger = [this](float value) {
        Input::SetGamepadTrigger(0, GamepadSide::Right, value);
        StepFrames(1);
        return std::pair(character->alienAbility1.down(), character->alienAbility1.onDown());
    };
    EXPECT_EQ(trigger(0.5f), std::pair(false, false));  // from rest, 0.5 is not a press
    EXPECT_EQ(trigger(1), std::pair(true, true));
    EXPECT_EQ(trigger(0.5f), std::pair(true, true));  // not updated: the edge stays a second frame
    EXPECT_EQ(trigger(0.45f), std::pair(true, true));
    // At the press point the button is updated again. It was already held, so this update ends the
    // edge that the two skipped frames had kept alive.
    EXPECT_EQ(trigger(0.6f), std::pair(true, false));
    EXPECT_EQ(trigger(0.4f), std::pair(false, false));
    // The pair leaves out the up edge, so it is read here, before another frame could end it.
    EXPECT_TRUE(character->alienAbility1.onUp());
}

TEST_F(CharacterSetTest, SmoothedTouchTriggersPressOnceTheyHaveRisenPastPointSix) {
    Use(Device::Touch);
    // The fixture switches smoothing off, so this test turns it on: 3 × 0.02 s gives the step. Ten
    // frames would land on about 0.6, the threshold itself, and the checks therefore sit on either
    // side, after nine and eleven.
    Input::SetTouchAxisSmoothing(3);  // 0.06 per frame
    Input::SetTouchAxis("Left_Trigger", 1);
    StepFrames(9);  // 0.54
    EXPECT_FALSE(character->alienAbility2.down());
    StepFrames(2);  // 0.66
    EXPECT_TRUE(character->alienAbility2.down());
}

TEST_F(CharacterSetTest, TheKeyboardMovesWithKeysAndTurnsTheCameraWithTheMouse) {
    Use(Device::Keyboard);
    Input::SetKey(KeyCode::W, true);
    Input::SetKey(KeyCode::D, true);
    Input::MoveMouse({30, -15});
    StepFrames(1);
    // W and D together point to (1, 1), which is scaled to length 1: 1 / √2 ≈ 0.7071 on each axis,
    // so a diagonal is no faster than a straight line.
    EXPECT_NEAR(character->moveAxis.x(), 0.70710678f, 1e-6f);
    EXPECT_NEAR(character->moveAxis.y(), 0.70710678f, 1e-6f);
    // Mouse movement is multiplied by a fixed factor: 30 becomes 0.1998 and -15 becomes -0.0999.
    EXPECT_NEAR(character->mouseCameraAxis.x, 30 * 0.00666f, 1e-6f);
    EXPECT_NEAR(character->mouseCameraAxis.y, -15 * 0.00666f, 1e-6f);
    // The mouse turn has its own field; the stick's camera axis must stay at rest.
    EXPECT_EQ(character->joystickCameraAxis.axis(), Vector2(0, 0));
}

// The axis covers a tenth of the distance to its target per frame: 0 + 0.1 × 5 = 0.5, then with
// the target at the centre 0.5 × 0.9 = 0.45.
TEST_F(CharacterSetTest, TheKeyboardWheelEasesTowardFiveTimesTheMouseMovement) {
    Use(Device::Keyboard);
    Input::MoveMouse({1, 0});
    StepFrames(1);  // target (5, 0), a tenth of the way at 0.02 s
    EXPECT_NEAR(character->alienSelectionWheelAxis.x(), 0.5f, 1e-5f);
    StepFrames(1);  // no movement: back toward centre
    EXPECT_NEAR(character->alienSelectionWheelAxis.x(), 0.45f, 1e-5f);
    Input::MoveMouse({0.2f, 0});  // too short to aim the wheel
    // The small movement is treated as none, so 0.45 × 0.9 = 0.405. Had it aimed the wheel at 5 ×
    // 0.2 = 1, the axis would have risen to 0.505.
    StepFrames(1);
    EXPECT_NEAR(character->alienSelectionWheelAxis.axisRaw().x, 0.405f, 1e-5f);
}

// Positions of both sticks and the wheel axis they must produce.
struct WheelCase {
    Vector2 move, camera, expected;
};

// Prints the two inputs that tell the cases apart; the expected value appears in the failed
// comparison anyway.
void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << "move " << ::testing::PrintToString(c.move) << ", camera " << ::testing::PrintToString(c.camera);
}

class GamepadWheel : public CharacterSetTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(GamepadWheel, FollowsTheMoveStickPastThreeQuartersAndTheCameraStickOtherwise) {
    Use(Device::Gamepad);
    Input::SetGamepadStick(0, GamepadSide::Left, GetParam().move);
    Input::SetGamepadStick(0, GamepadSide::Right, GetParam().camera);
    StepFrames(1);
    EXPECT_EQ(character->alienSelectionWheelAxis.axisRaw(), GetParam().expected);
    // Steering the wheel does not take a stick away from its usual axis: both still arrive
    // unchanged, whichever one the wheel follows.
    EXPECT_EQ(character->moveAxis.axisRaw(), GetParam().move);
    EXPECT_EQ(character->joystickCameraAxis.axisRaw(), GetParam().camera);
}

// The limit is strict: 0.8 takes the wheel, while exactly 0.75 leaves it to the camera stick. The
// diagonal (0.5, 0.5) falls short as well, with a length of about 0.707.
INSTANTIATE_TEST_SUITE_P(Cases, GamepadWheel,
                         ::testing::Values(WheelCase{{0.8f, 0}, {0, 1}, {0.8f, 0}},
                                           WheelCase{{0.75f, 0}, {0, 1}, {0, 1}},
                                           WheelCase{{0.5f, 0.5f}, {-0.3f, 0}, {-0.3f, 0}}));

TEST_F(CharacterSetTest, TheTouchWheelFollowsTheMovePairOrTheCameraPair) {
    Use(Device::Touch);
    // Half a deflection is too short to steer the wheel, so it follows the camera pair at (-1, 0)
    // first.
    Input::SetTouchAxis("Horizontal", 0.5f);
    Input::SetTouchAxis("Mouse X", -1);
    StepFrames(1);
    EXPECT_EQ(character->alienSelectionWheelAxis.axisRaw(), Vector2(-1, 0));
    EXPECT_EQ(character->joystickCameraAxis.axisRaw(), Vector2(-1, 0));
    Input::SetTouchAxis("Vertical", 0.9f);
    StepFrames(1);
    // With Vertical added, the move pair wins although the camera pair is still at full
    // deflection. Its length is about 1.03, and the raw axis keeps it without scaling.
    EXPECT_EQ(character->alienSelectionWheelAxis.axisRaw(), Vector2(0.5f, 0.9f));
    // Touch turns the camera through the joystick axis and leaves the mouse turn at zero.
    EXPECT_EQ(character->mouseCameraAxis, Vector2(0, 0));
}

TEST_F(CharacterSetTest, ClearInputAtStartRebuildsTheSetButKeepsTheMouseCameraTurn) {
    // No poller is given this second set, so only the test and the set's own start change its
    // values.
    auto* fresh = player->AddComponent<InputSystem_Character>();
    fresh->jump.UpdateButton(true);
    fresh->moveAxis.SetAxisRaw({0.5f, 0});
    fresh->mouseCameraAxis = {2, 3};
    StepFrames(1);  // starts
    EXPECT_TRUE(fresh->jump.up());
    EXPECT_EQ(fresh->moveAxis.axis(), Vector2(0, 0));
    // Start leaves this turn alone, whereas a change of device sets it to zero.
    EXPECT_EQ(fresh->mouseCameraAxis, Vector2(2, 3));
    // A button rebuilt without its link to the set would ignore the disabling and read down after
    // the update below.
    fresh->SetDisabled(true);
    fresh->jump.UpdateButton(true);
    EXPECT_FALSE(fresh->jump.down());  // rebuilt with the set as parent
}

}  // namespace
