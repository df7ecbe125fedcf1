#pragma once

#include "player/input/input_axis.h"
#include "player/input/input_button.h"
#include "player/input/input_system.h"

// A player's menu actions: the pause menu, the grid menus, the map and popups. The pollers write the
// fields once per frame; everything else only reads them.
class InputSystem_Menu : public Corvo::Common::Input::InputSystem {
public:
    using InputAxis = Corvo::Common::Input::InputAxis;
    using InputButton = Corvo::Common::Input::InputButton;

    InputSystem_Menu() { InputSystem_Menu::ClearInput(); }

    // Rebuilds every button and axis with this set as parent (axes with dead zone 0.1).
    void ClearInput() override;

    InputButton moveUp;
    InputButton moveDown;
    InputButton moveLeft;
    InputButton moveRight;
    InputButton confirm;
    InputButton back;
    InputButton quit;
    InputButton pause;
    InputButton tabLeft;
    InputButton tabRight;
    InputAxis zoomAxis;  // y only: +1 zooms in
    InputAxis panAxis;
    InputButton recenterMap;
};
