/*
 * Converts between key codes and their names through one table indexed by the enum's value.
 * KeyCodeName looks up by position and KeyCodeFromName searches the same table, so the two agree
 * as long as the names keep the enum's order.
 */
#include "engine/input/key_code.h"

#include <array>

namespace engine {
namespace {

// In enum order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "A",           "B",
    "C",           "D",
    "E",           "F",
    "G",           "H",
    "I",           "J",
    "K",           "L",
    "M",           "N",
    "O",           "P",
    "Q",           "R",
    "S",           "T",
    "U",           "V",
    "W",           "X",
    "Y",           "Z",
    "Alpha0",      "Alpha1",
    "Alpha2",      "Alpha3",
    "Alpha4",      "Alpha5",
    "Alpha6",      "Alpha7",
    "Alpha8",      "Alpha9",
    "Space",       "Return",
    "Escape",      "Backspace",
    "Tab",         "BackQuote",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
};

}  // namespace

// The range check keeps KeyCode::Count, or a value cast from a larger number, from reading past
// the table.
std::string_view KeyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCodeCount ? kNames[index] : std::string_view("Count");
}

// The position found is the code: "Space" follows 26 letters and 10 digits, so it is found at 36.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (int i = 0; i < kKeyCodeCount; ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
