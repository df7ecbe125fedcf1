/*
 * Reads the touch controls by name and writes them into the character set, turning the analogue
 * d-pad and triggers into button states. The movement and camera vectors are read first because
 * the selection wheel reuses them. Without a set nothing is read or written.
 */
#include "player/input/input_controller_mobile_character.h"

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "player/input/input_bindings.h"

void InputController_Mobile_Character::UpdateInput() {
    InputSystem_Character* set = _inputSystem_Character.Get();
    if (!set) return;
    using engine::Input;
    const auto button = [](const char* name) { return Input::GetTouchButton(name); };

    const engine::Vector2 move{Input::GetTouchAxisRaw("Horizontal"), Input::GetTouchAxisRaw("Vertical")};
    const engine::Vector2 camera{Input::GetTouchAxis("Mouse X"), Input::GetTouchAxis("Mouse Y")};
    const float dpadX = Input::GetTouchAxisRaw("Horizontal_Dpad");
    const float dpadY = Input::GetTouchAxisRaw("Vertical_Dpad");

    set->moveAxis.SetAxisRaw(move);
    set->joystickCameraAxis.SetAxisRaw(camera);
    // Touch camera movement goes through joystickCameraAxis alone, so the mouse turn is held at
    // zero.
    set->mouseCameraAxis = {0, 0};
    set->jump.UpdateButton(button("Bottom_Button"));
    set->interact.UpdateButton(button("Left_Button"));
    set->dodge.UpdateButton(button("Right_Button"));
    // Shares its control with interact, so one touch presses both.
    set->attackLight.UpdateButton(button("Left_Button"));
    set->attackHeavy.UpdateButton(button("Top_Button"));
    set->recenterCamera.UpdateButton(button("RightStick_ButtonDown"));
    set->pause.UpdateButton(button("Options_Button"));
    set->walk.UpdateButton(false);
    // Each d-pad axis splits by sign: below -kPressAt is left, above kPressAt is right, and
    // anything between releases both.
    set->favoriteLeft.UpdateButton(dpadX < -InputBindings::kPressAt);
    set->favoriteRight.UpdateButton(dpadX > InputBindings::kPressAt);
    set->favoriteUp.UpdateButton(dpadY > InputBindings::kPressAt);
    set->favoriteDown.UpdateButton(dpadY < -InputBindings::kPressAt);
    InputBindings::UpdateWithHysteresis(set->alienAbility1, Input::GetTouchAxis("Right_Trigger"));
    InputBindings::UpdateWithHysteresis(set->alienAbility2, Input::GetTouchAxis("Left_Trigger"));
    set->openAlienSelectionWheel.UpdateButton(button("L1_Button") || button("R1_Button"));
    // The movement stick steers the wheel only while its length is above kWheelStickSwitch; at or
    // below that the camera vector does.
    set->alienSelectionWheelAxis.SetAxisRaw(glm::length(move) > InputBindings::kWheelStickSwitch ? move
                                                                                                 : camera);
    set->selectAlienOnWheel.UpdateButton(button("Bottom_Button"));
    set->debugFly.UpdateButton(false);
}
