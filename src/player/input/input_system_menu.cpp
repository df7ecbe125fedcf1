/*
 * Rebuilds the menu actions; the inherited ResetToRest calls this too, so construction, start and
 * a device change share one path.
 */
#include "player/input/input_system_menu.h"

void InputSystem_Menu::ClearInput() {
    for (InputButton* button :
         {&moveUp, &moveDown, &moveLeft, &moveRight, &confirm, &back, &quit, &pause, &tabLeft, &tabRight})
        *button = InputButton(this);
    zoomAxis = InputAxis(this, InputAxis::kDefaultDeadzone);
    panAxis = InputAxis(this, InputAxis::kDefaultDeadzone);
    recenterMap = InputButton(this);
}
