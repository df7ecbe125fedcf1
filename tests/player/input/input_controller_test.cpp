/*
 * Checks when a device poller may write into an action set and what becomes of the set's values
 * when the device changes. A test picks a device for both sets, puts raw state into the simulated
 * input and steps frames. Pollers whose set, device and platform all match copy that state into
 * buttons and axes, which the test then reads. Keys, buttons and sticks stay as they were set, so
 * a control held before a device change is still held after it, while mouse movement has to be
 * supplied again for a frame.
 */
#include "player/input/input_controller.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "input_fixture.h"
#include "player/input/input_controller_keyboard_character.h"
#include "player/input/input_controller_keyboard_menu.h"
#include "player/input/input_controller_mac_xci_character.h"
#include "player/input/input_controller_mobile_character.h"
#include "player/input/input_controller_mobile_menu.h"
#include "player/input/input_controller_ps4_input_character.h"
#include "player/input/input_controller_x_input_character.h"
#include "player/input/input_controller_x_input_menu.h"
#include "player/input/input_controller_xbox_input_menu.h"
#include "support/allocation_counter.h"

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::RuntimePlatform;
using input_test::InputButton;
using input_test::InputDeviceData;
using input_test::InputFixture;

class InputActiveTest : public InputFixture {
protected:
    InputController_Keyboard_Character* poller =
        AddPoller<InputController_Keyboard_Character>(character, keyboard);
};

TEST_F(InputActiveTest, HoldsForTheSetsDeviceOnAListedTarget) {
    UseDevice(keyboard);
    EXPECT_TRUE(poller->InputActive());
}

TEST_F(InputActiveTest, NeedsASetWithADevice) {
    EXPECT_FALSE(poller->InputActive());  // the set has no device yet
    UseDevice(keyboard);
    // The device already matches here, so the second false can come only from the missing set.
    poller->SetInputSystem(nullptr);
    EXPECT_FALSE(poller->InputActive());
}

TEST_F(InputActiveTest, NeedsTheRunningTargetListed) {
    UseDevice(keyboard);
    Input::SetPlatform(RuntimePlatform::LinuxDesktop);
    EXPECT_FALSE(poller->InputActive());
    // The list is consulted when InputActive is called: the same poller turns active without a
    // frame in between.
    poller->SetSupportedPlatforms({RuntimePlatform::WindowsDesktop, RuntimePlatform::LinuxDesktop});
    EXPECT_TRUE(poller->InputActive());
}

TEST_F(InputActiveTest, AKeyboardPollerOnAPlayerWithTheTouchDeviceNeverWrites) {
    UseDevice(touch);
    Input::SetKey(KeyCode::Space, true);
    StepFrames(2);
    EXPECT_FALSE(poller->InputActive());
    EXPECT_TRUE(character->jump.up());
}

TEST_F(InputActiveTest, PollersForEveryDeviceSitSideBySideAndOnlyTheCurrentOneWrites) {
    AddPoller<InputController_XInput_Character>(character, gamepad);
    // Both devices are held at once, so the chosen device alone decides the outcome: Y gives
    // attackHeavy, Space gives jump.
    Input::SetKey(KeyCode::Space, true);
    Input::SetGamepadButton(0, GamepadButton::Y, true);
    UseDevice(gamepad);
    StepFrames(1);
    EXPECT_TRUE(character->attackHeavy.down());
    EXPECT_FALSE(character->jump.down());
    UseDevice(keyboard);
    StepFrames(1);
    EXPECT_TRUE(character->jump.down());
    EXPECT_FALSE(character->attackHeavy.down());  // the keyboard's right mouse button now
}

TEST_F(InputActiveTest, TheMacPollerNamesNoSetAndStaysInactive) {
    // Added directly, because AddPoller would hand it a set. Platform and device are made to match
    // below, which leaves the absent set as the one reason for it to be inactive.
    auto* mac = player->AddComponent<InputController_MacXCI_Character>();
    mac->SetSupportedPlatforms({RuntimePlatform::WindowsDesktop});
    mac->SetSupportedDevices({keyboard});
    UseDevice(keyboard);
    EXPECT_EQ(mac->GetCurrentInputSystem(), nullptr);
    EXPECT_FALSE(mac->InputActive());
}

// Every poller of both sets on one player, as the shipped player carries them.
class DeviceChangeTest : public InputFixture {
protected:
    DeviceChangeTest() {
        AddPoller<InputController_Keyboard_Menu>(menu, keyboard);
        AddPoller<InputController_Mobile_Character>(character, touch);
        AddPoller<InputController_Mobile_Menu>(menu, touch);
        AddPoller<InputController_XInput_Character>(character, gamepad);
        AddPoller<InputController_XInput_Menu>(menu, gamepad);
        UseDevice(gamepad);
    }
    // Member initializers run before the constructor body, so this poller joins the player ahead
    // of the five added there. The base fixture has already built the player, the sets and the
    // devices by then.
    InputController_Keyboard_Character* keyboardPoller =
        AddPoller<InputController_Keyboard_Character>(character, keyboard);

    // Holds the camera stick, A and the right trigger on pad 0, and checks the sets took them.
    void HoldOnThePad() {
        Input::SetGamepadStick(0, engine::GamepadSide::Right, {1, 0});
        Input::SetGamepadButton(0, GamepadButton::A, true);
        Input::SetGamepadTrigger(0, engine::GamepadSide::Right, 1);
        Input::SetGamepadButton(0, GamepadButton::DPadUp, true);
        StepFrames(1);
        // A failing ASSERT returns from this helper, not from the test that called it, and needs
        // the helper to return void.
        ASSERT_EQ(character->joystickCameraAxis.axis(), engine::Vector2(1, 0));
        ASSERT_TRUE(character->jump.down());
        ASSERT_TRUE(menu->moveUp.down());
    }
    // Rest is stricter than being up: an ordinary release also reads onUp for one update, so this
    // tells a cancelled hold from a released one.
    bool AtRest(const InputButton& button) const {
        return button.up() && !button.down() && !button.onDown() && !button.onUp();
    }
};

TEST_F(DeviceChangeTest, AStickTheNewDeviceNeverWritesComesToRestAndHoldsEndWithoutARelease) {
    HoldOnThePad();
    UseDevice(keyboard);
    StepFrames(1);
    EXPECT_EQ(character->joystickCameraAxis.axis(), engine::Vector2(0, 0));  // the keyboard has no stick
    EXPECT_EQ(character->joystickCameraAxis.axisRaw(), engine::Vector2(0, 0));
    for (const InputButton* button : {&character->jump, &character->alienAbility1, &menu->confirm})
        EXPECT_TRUE(AtRest(*button));  // cancelled: an up edge would fire release actions

    // Back on the pad, still held: the pad's stick turns the camera again and A is a fresh press.
    UseDevice(gamepad);
    // The pad state was not cleared while the keyboard was in use. The button does start from
    // rest, so the held A is seen as going from up to down and gives a new edge.
    StepFrames(1);
    EXPECT_EQ(character->joystickCameraAxis.axis(), engine::Vector2(1, 0));
    EXPECT_TRUE(character->jump.onDown());
}

TEST_F(DeviceChangeTest, BothSetsRestAtOnceBeforeTheNewPollersWrite) {
    HoldOnThePad();
    // Written by hand so that there is a nonzero mouse turn to reset; the other values come from
    // HoldOnThePad.
    character->mouseCameraAxis = {3, 4};
    UseDevice(nullptr);  // no device at all: no poller writes again
    // No frame has run since the assignment, so it is the change of device itself that clears both
    // sets. The checks after the two frames show that the pad, still held, does not bring the
    // values back.
    EXPECT_TRUE(AtRest(character->jump));
    EXPECT_TRUE(AtRest(character->alienAbility1));
    EXPECT_TRUE(AtRest(menu->moveUp));
    EXPECT_EQ(character->joystickCameraAxis.axis(), engine::Vector2(0, 0));
    EXPECT_EQ(character->mouseCameraAxis, engine::Vector2(0, 0));
    StepFrames(2);
    EXPECT_TRUE(AtRest(character->jump));
    EXPECT_EQ(character->joystickCameraAxis.axis(), engine::Vector2(0, 0));
}

TEST_F(DeviceChangeTest, AValueTheNewPollerLeavesAloneInItsDeadBandStaysAtRest) {
    HoldOnThePad();
    // Touch directions and triggers between the release and press points are not written at all.
    Input::SetTouchAxis("Vertical", 0.5f);
    Input::SetTouchAxis("Right_Trigger", 0.5f);
    // At 0.5 the touch poller skips both buttons, so they show whatever the device change left in
    // them. Without the reset, moveUp and alienAbility1 would stay held from the pad.
    UseDevice(touch);
    StepFrames(1);
    EXPECT_TRUE(AtRest(menu->moveUp));
    EXPECT_TRUE(AtRest(character->alienAbility1));
}

TEST_F(DeviceChangeTest, TheSameDeviceAssignedAgainEveryFrameKeepsHoldsAndEdges) {
    HoldOnThePad();
    // Assigning the current device again must not count as a change: a reset here would wipe the
    // holds of a caller that assigns the device each frame. The edge checked next is still the one
    // from HoldOnThePad, and it is the following frame that ends it.
    UseDevice(gamepad);
    EXPECT_TRUE(character->jump.onDown());
    StepFrames(1);
    UseDevice(gamepad);
    EXPECT_TRUE(character->jump.down());
    EXPECT_FALSE(character->jump.onDown());
    EXPECT_EQ(character->joystickCameraAxis.axis(), engine::Vector2(1, 0));
}

TEST_F(DeviceChangeTest, TheKeyboardWheelEasesFromCentreAgainAfterTheDeviceWasAway) {
    UseDevice(keyboard);
    // Movement of 1 aims the wheel at 5, and a tenth of the remaining way is covered per frame:
    // 0.5, 0.95, 1.355 and so on. The raw axis is therefore past 1 from the third frame.
    for (int frame = 0; frame < 30; ++frame) {
        Input::MoveMouse({1, 0});
        StepFrames(1);
    }
    ASSERT_GT(character->alienSelectionWheelAxis.axisRaw().x, 1);
    UseDevice(gamepad);
    StepFrames(1);
    UseDevice(keyboard);
    StepFrames(1);  // no mouse movement: the ease aims at the centre, from the centre
    // After thirty frames the axis stood near 4.79. Had the easing kept that value, one frame
    // toward the centre would still leave about 4.31, not zero.
    EXPECT_EQ(character->alienSelectionWheelAxis.axisRaw(), engine::Vector2(0, 0));
}

class GamepadPollerTest : public InputFixture {
protected:
    // The device is chosen before the test body adds its poller, so that poller can write from the
    // first frame it sees.
    void SetUp() override { UseDevice(gamepad); }
};

TEST_F(GamepadPollerTest, ReadsThePadOfThePlayersIndex) {
    auto* poller = AddPoller<InputController_XInput_Character>(character, gamepad);
    character->SetPlayerIndex(1);
    // The two pads hold different buttons: a poller that ignored the index would read A on pad 0
    // and show jump instead of dodge.
    Input::SetGamepadButton(0, GamepadButton::A, true);
    Input::SetGamepadButton(1, GamepadButton::B, true);
    StepFrames(1);
    EXPECT_TRUE(character->dodge.down());
    EXPECT_FALSE(character->jump.down());
    EXPECT_TRUE(poller->gamePadState().IsPressed(GamepadButton::B));
}

TEST_F(GamepadPollerTest, AnIndexWithoutAPadKeepsTheLastStateReadAndIsLoggedOnce) {
    auto* poller = AddPoller<InputController_XInput_Menu>(menu, gamepad);
    Input::SetGamepadButton(0, GamepadButton::A, true);
    StepFrames(1);
    ASSERT_TRUE(menu->confirm.onDown());

    menu->SetPlayerIndex(4);
    // A is let go on pad 0 while the index points nowhere, so falling back to pad 0 would show up
    // as confirm being released.
    Input::SetGamepadButton(0, GamepadButton::A, false);
    StepFrames(3);
    EXPECT_TRUE(menu->confirm.down());
    EXPECT_FALSE(menu->confirm.onDown());  // updated from the kept state every frame
    EXPECT_TRUE(poller->gamePadState().IsPressed(GamepadButton::A));
    // Three frames ran with the bad index, yet there is one entry.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the player index 4 names no gamepad"), 1);

    menu->SetPlayerIndex(0);
    // With a valid index again the poller finds A already up, and the overdue release arrives as
    // an ordinary up edge.
    StepFrames(1);
    EXPECT_TRUE(menu->confirm.onUp());
}

TEST_F(GamepadPollerTest, TheXboxPollerAddsItsIndexOffset) {
    auto* poller = AddPoller<InputController_XboxInput_Menu>(menu, gamepad);
    // The player index stays at 0, so pad 0 + 2 = 2 is read: its B gives back, and the Y held on
    // pad 0 must not reach quit.
    poller->SetIndexOffset(2);
    Input::SetGamepadButton(0, GamepadButton::Y, true);
    Input::SetGamepadButton(2, GamepadButton::B, true);
    StepFrames(1);
    EXPECT_TRUE(menu->back.down());
    EXPECT_FALSE(menu->quit.down());
}

TEST_F(GamepadPollerTest, TheConsolePadsAreLaidOutLikeTheXInputGamepad) {
    auto* poller = AddPoller<InputController_PS4Input_Character>(character, gamepad);
    // The supported list and the running platform have to move together; changing just one of them
    // would leave the poller inactive.
    poller->SetSupportedPlatforms({RuntimePlatform::PS4});
    Input::SetPlatform(RuntimePlatform::PS4);
    // X alone accounts for both interact and attackLight, and the trigger for alienAbility1, the
    // same pairs as in the XInput bindings.
    Input::SetGamepadButton(0, GamepadButton::X, true);
    Input::SetGamepadTrigger(0, engine::GamepadSide::Right, 1);
    StepFrames(1);
    EXPECT_TRUE(character->interact.down());
    EXPECT_TRUE(character->attackLight.down());
    EXPECT_TRUE(character->alienAbility1.down());
}

// The fixture already carries the keyboard character poller, so the five added here make six
// across both sets.
TEST_F(InputActiveTest, PollingEveryDeviceAllocatesNothingInSteadyState) {
    AddPoller<InputController_Keyboard_Menu>(menu, keyboard);
    AddPoller<InputController_Mobile_Character>(character, touch);
    AddPoller<InputController_Mobile_Menu>(menu, touch);
    AddPoller<InputController_XInput_Character>(character, gamepad);
    AddPoller<InputController_XInput_Menu>(menu, gamepad);
    // One control is held per device, so whichever device is current has a nonzero value to write.
    Input::SetKey(KeyCode::W, true);
    Input::SetTouchButton("Bottom_Button", true);
    Input::SetGamepadStick(0, engine::GamepadSide::Left, {0.5f, 0.5f});
    for (InputDeviceData* device : {keyboard, touch, gamepad}) {
        UseDevice(device);
        // These frames absorb one-time costs, such as storage that grows on first use, before
        // counting starts. The counter is created inside the loop and so starts afresh for each
        // device.
        StepFrames(3);
        veyran::testing::AllocationCounter allocations;
        for (int frame = 0; frame < 10; ++frame) {
            Input::MoveMouse({1, 0});
            StepFrames(1);
        }
        EXPECT_EQ(allocations.count(), 0) << device->name();
    }
}

}  // namespace
