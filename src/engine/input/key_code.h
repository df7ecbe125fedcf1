#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys the stand-in knows. Letters and digits are the keys, not the characters they type
// (`Alpha1` is the 1 above the letters).
enum class KeyCode : uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    BackQuote,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  // not a key: the number of keys
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name as the input script writes it ("Space", "LeftShift", "A", "Alpha1").
std::string_view KeyCodeName(KeyCode key);
// The key of that exact name (case-sensitive); none for an unknown name or "Count".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
