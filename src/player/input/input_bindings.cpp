/*
 * Translates gamepad state into the logical buttons and axes of the character and menu sets.
 * ReadPad refreshes a state held by the caller, and the two write functions copy such a state into
 * a set. Buttons get an update on every write, pressed or not, because their edges come from
 * comparing successive updates; only the triggers go through the hysteresis rule, which can skip
 * one.
 */
#include "player/input/input_bindings.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"

namespace InputBindings {

using engine::GamepadButton;

void UpdateWithHysteresis(Corvo::Common::Input::InputButton& button, float value) {
    // A trigger going 0.3, 0.5, 0.7, 0.5 reads released, released, pressed, pressed: 0.5 lies in
    // the band and changes nothing.
    if (value >= kPressAt)
        button.UpdateButton(true);
    else if (value <= kReleaseAt)
        button.UpdateButton(false);
}

void WriteGamepadCharacter(InputSystem_Character& set, const engine::GamepadState& pad) {
    set.moveAxis.SetAxisRaw(pad.leftStick);
    set.joystickCameraAxis.SetAxisRaw(pad.rightStick);
    set.mouseCameraAxis = {0, 0};
    set.jump.UpdateButton(pad.IsPressed(GamepadButton::A));
    set.interact.UpdateButton(pad.IsPressed(GamepadButton::X));
    set.dodge.UpdateButton(pad.IsPressed(GamepadButton::B));
    // X also drives interact above, so one press raises the down edge of both buttons and their
    // readers must decide which applies.
    set.attackLight.UpdateButton(pad.IsPressed(GamepadButton::X));
    set.attackHeavy.UpdateButton(pad.IsPressed(GamepadButton::Y));
    set.recenterCamera.UpdateButton(pad.IsPressed(GamepadButton::RightStick));
    set.pause.UpdateButton(pad.IsPressed(GamepadButton::Start));
    // The pad layout has no walk button; updating it as released still ends any up edge left from
    // an earlier press.
    set.walk.UpdateButton(false);
    set.favoriteLeft.UpdateButton(pad.IsPressed(GamepadButton::DPadLeft));
    set.favoriteRight.UpdateButton(pad.IsPressed(GamepadButton::DPadRight));
    set.favoriteUp.UpdateButton(pad.IsPressed(GamepadButton::DPadUp));
    set.favoriteDown.UpdateButton(pad.IsPressed(GamepadButton::DPadDown));
    UpdateWithHysteresis(set.alienAbility1, pad.rightTrigger);
    UpdateWithHysteresis(set.alienAbility2, pad.leftTrigger);
    set.openAlienSelectionWheel.UpdateButton(pad.IsPressed(GamepadButton::LeftShoulder) ||
                                             pad.IsPressed(GamepadButton::RightShoulder));
    // The left stick wins whenever it is past the threshold, even against a fully pushed right
    // stick. At (0.6, 0.6) its length is about 0.85, so it is used; at (0.5, 0.5) it is about
    // 0.71, so the right stick is.
    set.alienSelectionWheelAxis.SetAxisRaw(glm::length(pad.leftStick) > kWheelStickSwitch ? pad.leftStick
                                                                                          : pad.rightStick);
    set.selectAlienOnWheel.UpdateButton(pad.IsPressed(GamepadButton::A));
    set.debugFly.UpdateButton(pad.IsPressed(GamepadButton::Back));
}

void WriteGamepadMenu(InputSystem_Menu& set, const engine::GamepadState& pad) {
    const engine::Vector2& stick = pad.leftStick;
    // Each direction is tested by itself, so a stick at (0.7, 0.7) presses up and right together.
    // The comparison is strict: exactly 0.6 is not yet a press.
    set.moveUp.UpdateButton(stick.y > kMenuDirectionAt || pad.IsPressed(GamepadButton::DPadUp));
    set.moveDown.UpdateButton(stick.y < -kMenuDirectionAt || pad.IsPressed(GamepadButton::DPadDown));
    set.moveLeft.UpdateButton(stick.x < -kMenuDirectionAt || pad.IsPressed(GamepadButton::DPadLeft));
    set.moveRight.UpdateButton(stick.x > kMenuDirectionAt || pad.IsPressed(GamepadButton::DPadRight));
    set.confirm.UpdateButton(pad.IsPressed(GamepadButton::A));
    set.back.UpdateButton(pad.IsPressed(GamepadButton::B));
    set.quit.UpdateButton(pad.IsPressed(GamepadButton::Y));
    set.pause.UpdateButton(pad.IsPressed(GamepadButton::Start));
    set.tabLeft.UpdateButton(pad.IsPressed(GamepadButton::LeftShoulder));
    set.tabRight.UpdateButton(pad.IsPressed(GamepadButton::RightShoulder));
    // The triggers work against each other: right 0.8 with left 0.3 gives 0.5, and equal pulls
    // cancel out. Only y is written, so x keeps its value.
    set.zoomAxis.SetY(pad.rightTrigger - pad.leftTrigger);
    set.panAxis.SetAxisRaw(pad.rightStick);
    set.recenterMap.UpdateButton(pad.IsPressed(GamepadButton::RightStick));
}

void ReadPad(int pad, engine::GamepadState& state, engine::LogOnce& badPad, const char* pollerName,
             const std::string& objectName) {
    if (pad >= 0 && pad < engine::Input::kGamepadCount) {
        state = engine::Input::GetGamepad(pad);
        badPad.Reset();
        return;
    }
    // The state is left untouched here, so a button held in the last good read still counts as
    // held when a set is written from it.
    badPad.For(pad).Error(
        "{} on \"{}\": the player index {} names no gamepad (pads are 0 to 3); the poller keeps the last pad "
        "state it read.",
        pollerName, objectName, pad);
}

}  // namespace InputBindings
