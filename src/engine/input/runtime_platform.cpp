/*
 * Converts between runtime platforms and their names through one table in enum order, so a new
 * platform needs its name at the matching place and a larger array size.
 */
#include "engine/input/runtime_platform.h"

#include <array>

namespace engine {
namespace {

// In enum order.
constexpr std::array<std::string_view, 9> kNames = {
    "WindowsDesktop", "MacDesktop", "LinuxDesktop", "AndroidPhone", "IPhone", "PS4",
    "XboxOne",        "XboxGdk",    "Switch",
};

}  // namespace

std::string_view RuntimePlatformName(RuntimePlatform platform) {
    const auto index = static_cast<size_t>(platform);
    return index < kNames.size() ? kNames[index] : std::string_view("?");
}

// "PS4" is found at index 5, which is its enum value.
std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<RuntimePlatform>(i);
    return std::nullopt;
}

}  // namespace engine
