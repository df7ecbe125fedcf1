/*
 * Translates gamepad buttons to names and back by scanning one shared table, so the two directions
 * cannot disagree.
 */
#include "engine/input/gamepad_state.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A new button needs a row here and a larger size: a surplus row does not compile, while a button
// left out has no name and cannot be looked up.
constexpr std::array<std::pair<GamepadButton, std::string_view>, 14> kNames = {{
    {GamepadButton::A, "A"},
    {GamepadButton::B, "B"},
    {GamepadButton::X, "X"},
    {GamepadButton::Y, "Y"},
    {GamepadButton::Start, "Start"},
    {GamepadButton::Back, "Back"},
    {GamepadButton::LeftShoulder, "LeftShoulder"},
    {GamepadButton::RightShoulder, "RightShoulder"},
    {GamepadButton::LeftStick, "LeftStick"},
    {GamepadButton::RightStick, "RightStick"},
    {GamepadButton::DPadUp, "DPadUp"},
    {GamepadButton::DPadDown, "DPadDown"},
    {GamepadButton::DPadLeft, "DPadLeft"},
    {GamepadButton::DPadRight, "DPadRight"},
}};

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    for (const auto& [value, name] : kNames)
        if (value == button) return name;
    // Combined flags end here too, since rows match the whole value: A and B together are no
    // entry.
    return "?";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (const auto& [value, entry] : kNames)
        if (entry == name) return value;
    return std::nullopt;
}

}  // namespace engine
