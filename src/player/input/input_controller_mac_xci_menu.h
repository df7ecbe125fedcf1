#pragma once

#include "player/input/input_controller.h"

// The Mac gamepad poller for a player's menu set: not live in this build. It names no set, so it
// is never active and writes nothing.
class InputController_MacXCI_Menu : public Corvo::Common::Input::InputController {};
