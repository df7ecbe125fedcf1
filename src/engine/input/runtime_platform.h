#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The target the game runs on, as the input pollers and the configuration tell targets apart.
// Headless runs default to LinuxDesktop; tests and the runner may pretend to be any target.
enum class RuntimePlatform : uint8_t {
    WindowsDesktop,
    MacDesktop,
    LinuxDesktop,
    AndroidPhone,  // touch-screen phone builds: every player uses the on-screen controls
    IPhone,
    PS4,
    XboxOne,
    XboxGdk,
    Switch,
};

// True for the touch-screen phone targets.
inline bool IsTouchPhone(RuntimePlatform platform) {
    return platform == RuntimePlatform::AndroidPhone || platform == RuntimePlatform::IPhone;
}

std::string_view RuntimePlatformName(RuntimePlatform platform);                 // "WindowsDesktop", ...
std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name);  // exact name

}  // namespace engine
