#include "player/input/input_controller_mobile_menu.h"

#include "engine/input/input.h"
#include "player/input/input_bindings.h"

namespace {

using Corvo::Common::Input::InputButton;

// A menu direction from the stick and the d-pad: pressed when either is pushed past the press
// point, otherwise released when either is short of the release point, otherwise left as it was.
// `sign` is +1 for up and right, -1 for down and left.
void UpdateDirection(InputButton& button, float stick, float dpad, float sign) {
    stick *= sign;
    dpad *= sign;
    if (stick > InputBindings::kPressAt || dpad > InputBindings::kPressAt)
        button.UpdateButton(true);
    else if (stick < InputBindings::kReleaseAt || dpad < InputBindings::kReleaseAt)
        button.UpdateButton(false);
}

}  // namespace

void InputController_Mobile_Menu::UpdateInput() {
    InputSystem_Menu* set = _inputSystemMenu.Get();
    if (!set) return;
    using engine::Input;
    const auto button = [](const char* name) { return Input::GetTouchButton(name); };

    const float vertical = Input::GetTouchAxisRaw("Vertical");
    const float verticalDpad = Input::GetTouchAxisRaw("Vertical_Dpad");
    const float horizontal = Input::GetTouchAxisRaw("Horizontal");
    const float horizontalDpad = Input::GetTouchAxisRaw("Horizontal_Dpad");
    UpdateDirection(set->moveUp, vertical, verticalDpad, 1);
    UpdateDirection(set->moveDown, vertical, verticalDpad, -1);
    UpdateDirection(set->moveLeft, horizontal, horizontalDpad, -1);
    UpdateDirection(set->moveRight, horizontal, horizontalDpad, 1);
    set->confirm.UpdateButton(button("Bottom_Button"));
    set->back.UpdateButton(button("Right_Button"));
    set->quit.UpdateButton(button("Top_Button"));
    set->pause.UpdateButton(button("Options_Button"));
    set->tabLeft.UpdateButton(button("L1_Button"));
    set->tabRight.UpdateButton(button("R1_Button"));
    set->zoomAxis.SetY(Input::GetTouchAxis("Right_Trigger") - Input::GetTouchAxis("Left_Trigger"));
    set->panAxis.SetAxisRaw({Input::GetTouchAxis("Mouse X"), Input::GetTouchAxis("Mouse Y")});
    set->recenterMap.UpdateButton(button("RightStick_ButtonDown"));
}
