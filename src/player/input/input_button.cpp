/*
 * Derives press and release edges by comparing each update with the flags left by the one before,
 * and applies the parent's disabled flag only when a button is read.
 */
#include "player/input/input_button.h"

#include "player/input/input_system.h"

namespace Corvo::Common::Input {

InputButton::InputButton(InputSystem* parentSystem) : _parentSystem(parentSystem) {}

void InputButton::UpdateButton(bool pressed) {
    if (pressed) {
        _onUp = false;
        // Must be worked out before _down is overwritten. Two pressed updates in a row give onDown
        // true, then false.
        _onDown = !_down;
        _down = true;
        _up = false;
    } else {
        _onDown = false;
        _onUp = !_up;
        _up = true;
        _down = false;
    }
}

void InputButton::Toggle() {
    if (_down) {
        UpdateButton(false);
        return;
    }
    _onUp = false;
    _onDown = true;
    _down = true;
    _up = false;
}

bool InputButton::ParentDisabled() const {
    const InputSystem* parent = _parentSystem.Get();
    return parent && parent->disabled();
}

// Updates made while the parent is disabled still use up the edge, so a button held through that
// time can return as down without onDown.
bool InputButton::onDown() const {
    return _onDown && !ParentDisabled();
}
bool InputButton::down() const {
    return _down && !ParentDisabled();
}
bool InputButton::onUp() const {
    return _onUp && !ParentDisabled();
}
bool InputButton::up() const {
    return _up || ParentDisabled();
}

}  // namespace Corvo::Common::Input
