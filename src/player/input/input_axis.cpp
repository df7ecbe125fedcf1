/*
 * Stores what pollers write and derives the processed value on each write, while raw reads check
 * the parent's disabled flag at the time of the call.
 */
#include "player/input/input_axis.h"

#include <glm/geometric.hpp>

#include "player/input/input_system.h"

namespace Corvo::Common::Input {

InputAxis::InputAxis(InputSystem* parentSystem, float newDeadzone)
    : _parentSystem(parentSystem), _deadzone(newDeadzone) {}

bool InputAxis::ParentDisabled() const {
    const InputSystem* parent = _parentSystem.Get();
    return parent && parent->disabled();
}

engine::Vector2 InputAxis::axisRaw() const {
    return ParentDisabled() ? engine::Vector2(0, 0) : _axisHidden;
}

void InputAxis::SetAxisRaw(const engine::Vector2& value) {
    _axisHidden = value;
    Process();
}

void InputAxis::SetX(float value) {
    _axisHidden.x = value;
    Process();
}

void InputAxis::SetY(float value) {
    _axisHidden.y = value;
    Process();
}

void InputAxis::Process() {
    if (ParentDisabled()) {
        _axis = {0, 0};
        return;
    }
    const float length = glm::length(_axisHidden);
    // Raw (3, 4) has length 5 and becomes (0.6, 0.8); shorter values pass unscaled, and the length
    // test also avoids dividing by zero.
    _axis = length > 1 ? _axisHidden / length : _axisHidden;
    // With a dead zone of 0.1, length 0.09 gives zero while 0.1 passes unchanged, without
    // rescaling.
    if (length < _deadzone) _axis = {0, 0};
}

}  // namespace Corvo::Common::Input
