#pragma once

// The wind sandbox ("SandboxWind"): the mountain's pass on a floor of its own. The hero walks up the
// path toward +z, through the place's name, the gusts from the cliff (blown across, then sheltered
// behind the rock) and up the slope into the snow.
namespace veyran::content {

inline constexpr const char* kWindSceneName = "SandboxWind";
inline constexpr const char* kWindHeroName = "Jory";

}  // namespace veyran::content
