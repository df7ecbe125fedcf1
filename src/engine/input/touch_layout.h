#pragma once

#include <array>
#include <string_view>

namespace engine {

// The names of the on-screen touch controls: which on-screen control carries which name is the
// layout's business; these are the names the game reads. Axes are in [-1, 1].
struct TouchLayout {
    static constexpr std::array<std::string_view, 8> kButtons = {
        "Bottom_Button",         "Left_Button",    "Right_Button", "Top_Button",
        "RightStick_ButtonDown", "Options_Button", "L1_Button",    "R1_Button",
    };
    static constexpr std::array<std::string_view, 8> kAxes = {
        "Horizontal", "Vertical", "Horizontal_Dpad", "Vertical_Dpad",
        "Mouse X",    "Mouse Y",  "Right_Trigger",   "Left_Trigger",
    };

    // Index into kButtons or kAxes; -1 for a name the layout does not have.
    static constexpr int ButtonIndex(std::string_view name) { return Find(kButtons, name); }
    static constexpr int AxisIndex(std::string_view name) { return Find(kAxes, name); }

private:
    template <size_t N>
    static constexpr int Find(const std::array<std::string_view, N>& names, std::string_view name) {
        for (size_t i = 0; i < N; ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace engine
