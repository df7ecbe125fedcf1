#pragma once

#include "player/input/actor_input.h"

// The action sets gameplay reads through a character's input behaviour: none without the behaviour
// (a character no player drives, or one whose behaviours are not assigned yet) or without the set.
inline InputSystem_Character* CharacterActions(const Actor_Input* input) {
    return input ? input->inputSystem_Character() : nullptr;
}
inline InputSystem_Menu* MenuActions(const Actor_Input* input) {
    return input ? input->inputSystem_Menu() : nullptr;
}
