#pragma once

#include "engine/core/math.h"
#include "player/input/input_axis.h"
#include "player/input/input_button.h"
#include "player/input/input_system.h"

// A player's gameplay actions: moving, the camera, jumping, attacks, abilities and the form wheel.
// The pollers write the fields once per frame; everything else only reads them (through the
// player's Actor_Input).
class InputSystem_Character : public Corvo::Common::Input::InputSystem {
public:
    using InputAxis = Corvo::Common::Input::InputAxis;
    using InputButton = Corvo::Common::Input::InputButton;

    InputSystem_Character() { InputSystem_Character::ClearInput(); }

    // Rebuilds every button and axis with this set as parent (axes with dead zone 0.1); the mouse
    // camera movement keeps its value.
    void ClearInput() override;
    void ResetToRest() override;  // as ClearInput, and the mouse camera turn zero too

    InputAxis moveAxis;
    InputAxis joystickCameraAxis;
    // The mouse's camera turn of the frame: no dead zone, no clamp, not silenced while disabled.
    engine::Vector2 mouseCameraAxis{0, 0};
    InputButton jump;
    InputButton interact;
    InputButton dodge;
    InputButton attackLight;
    InputButton attackHeavy;
    InputButton recenterCamera;
    InputButton pause;
    InputButton walk;
    InputButton favoriteLeft;
    InputButton favoriteRight;
    InputButton favoriteUp;
    InputButton favoriteDown;
    InputButton alienAbility1;
    InputButton alienAbility2;
    InputButton revive;  // no device writes it: it stays released
    InputButton openAlienSelectionWheel;
    InputAxis alienSelectionWheelAxis;
    InputButton selectAlienOnWheel;
    InputButton debugFly;
};
