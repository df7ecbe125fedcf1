#pragma once

// The fountain sandbox ("SandboxFountain"): the mountain's fountain on a floor of its own, the hero
// beside the second block's lever, facing it. Each use of the lever turns the block on by a face; the
// log tells each block value the turns set and each symbol event the fountain sends.
//
//   ./run play --scene SandboxFountain --input-script app/fountain.input --seconds 6
namespace veyran::content {

inline constexpr const char* kFountainSceneName = "SandboxFountain";

}  // namespace veyran::content
