/*
 * Rebuilds the gameplay actions at construction, at start and on a device change, each tied to
 * this set as its parent.
 */
#include "player/input/input_system_character.h"

void InputSystem_Character::ClearInput() {
    moveAxis = InputAxis(this, InputAxis::kDefaultDeadzone);
    joystickCameraAxis = InputAxis(this, InputAxis::kDefaultDeadzone);
    for (InputButton* button : {&jump, &interact, &dodge, &attackLight, &attackHeavy, &recenterCamera, &pause,
                                &walk, &favoriteLeft, &favoriteRight, &favoriteUp, &favoriteDown,
                                &alienAbility1, &alienAbility2, &revive, &openAlienSelectionWheel})
        *button = InputButton(this);
    alienSelectionWheelAxis = InputAxis(this, InputAxis::kDefaultDeadzone);
    selectAlienOnWheel = InputButton(this);
    debugFly = InputButton(this);
}

void InputSystem_Character::ResetToRest() {
    ClearInput();
    // ClearInput leaves this plain vector alone, so without this line the last mouse turn would
    // outlive the mouse's device.
    mouseCameraAxis = {0, 0};
}
