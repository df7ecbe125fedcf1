#pragma once

// The moving-platform sandbox ("SandboxPlatforms"): the hero on a floor beside the city's ferry and
// lift, built as the city builds them. He steps up onto the ferry's deck, which sets off round its
// oval with him on it; he jumps on the moving deck, lands on it again and rides on.
namespace veyran::content {

inline constexpr const char* kPlatformsSceneName = "SandboxPlatforms";
inline constexpr const char* kPlatformsHeroName = "Jory";

}  // namespace veyran::content
