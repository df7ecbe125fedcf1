/*
 * Polls the keyboard and mouse buttons and writes each action of the menu set in one pass, so no
 * field keeps a stale value. Several keys can feed one action, joined before the single
 * UpdateButton call; a second call would overwrite the first.
 */
#include "player/input/input_controller_keyboard_menu.h"

#include "engine/input/input.h"

void InputController_Keyboard_Menu::UpdateInput() {
    InputSystem_Menu* set = _inputSystemMenu.Get();
    if (!set) return;
    using engine::Input;
    using engine::KeyCode;
    const auto key = [](KeyCode code) { return Input::GetKey(code); };

    set->moveUp.UpdateButton(key(KeyCode::W) || key(KeyCode::UpArrow));
    set->moveDown.UpdateButton(key(KeyCode::S) || key(KeyCode::DownArrow));
    set->moveLeft.UpdateButton(key(KeyCode::A) || key(KeyCode::LeftArrow));
    set->moveRight.UpdateButton(key(KeyCode::D) || key(KeyCode::RightArrow));
    set->confirm.UpdateButton(key(KeyCode::Space) || key(KeyCode::Return));
    set->back.UpdateButton(key(KeyCode::Backspace));
    set->quit.UpdateButton(key(KeyCode::F));
    set->pause.UpdateButton(key(KeyCode::Escape));
    // Left Shift decides what Tab does: alone it moves right, with Shift left, so Tab by itself
    // never presses both.
    const bool shift = key(KeyCode::LeftShift);
    set->tabLeft.UpdateButton(key(KeyCode::Q) || (key(KeyCode::Tab) && shift));
    set->tabRight.UpdateButton(key(KeyCode::E) || (key(KeyCode::Tab) && !shift));
    // Opposite inputs cancel: Z alone gives 1 - 0 = +1, Z and X together give 0.
    const float zoomIn = key(KeyCode::Z) || Input::GetMouseButton(0) ? 1.0f : 0.0f;
    const float zoomOut = key(KeyCode::X) || Input::GetMouseButton(1) ? 1.0f : 0.0f;
    set->zoomAxis.SetY(zoomIn - zoomOut);
    set->panAxis.SetAxisRaw({Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")});
    set->recenterMap.UpdateButton(key(KeyCode::C));
}
