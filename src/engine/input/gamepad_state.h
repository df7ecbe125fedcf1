#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

// The buttons of a gamepad in the common two-stick layout; bit flags of GamepadState::buttons.
enum class GamepadButton : uint16_t {
    A = 1 << 0,  // bottom face button
    B = 1 << 1,  // right
    X = 1 << 2,  // left
    Y = 1 << 3,  // top
    Start = 1 << 4,
    Back = 1 << 5,
    LeftShoulder = 1 << 6,
    RightShoulder = 1 << 7,
    LeftStick = 1 << 8,  // stick clicks
    RightStick = 1 << 9,
    DPadUp = 1 << 10,
    DPadDown = 1 << 11,
    DPadLeft = 1 << 12,
    DPadRight = 1 << 13,
};

enum class GamepadSide : uint8_t { Left, Right };

// The button's name as the input script writes it ("A", "Start", "DPadUp", "LeftShoulder").
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);  // exact, case-sensitive

// One pad as read at a moment. A pad that is not connected reads as this default: nothing held,
// sticks centred, triggers released.
struct GamepadState {
    bool connected = false;
    uint16_t buttons = 0;     // GamepadButton bits
    Vector2 leftStick{0, 0};  // each component in [-1, 1]; +x right, +y up
    Vector2 rightStick{0, 0};
    float leftTrigger = 0;  // [0, 1]
    float rightTrigger = 0;

    bool IsPressed(GamepadButton button) const { return (buttons & static_cast<uint16_t>(button)) != 0; }
    const Vector2& stick(GamepadSide side) const {
        return side == GamepadSide::Left ? leftStick : rightStick;
    }
    float trigger(GamepadSide side) const { return side == GamepadSide::Left ? leftTrigger : rightTrigger; }
};

// Motor speeds of a pad's rumble, each in [0, 1]; both 0 is still.
struct GamepadRumble {
    float lowFrequency = 0;   // the heavy motor
    float highFrequency = 0;  // the light motor
};

}  // namespace engine
