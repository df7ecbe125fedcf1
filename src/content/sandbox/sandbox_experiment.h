#pragma once

// The experiment sandbox ("SandboxExperiment"): the city's Professor Quill and his apparatus on a
// floor of their own, the hero a few steps south with every form his and the fire form on his left
// quick-switch slot (key 2). Taking the professor's errand sets the apparatus up; lighting both
// burners with the fire stream heats every blob, and the round's end completes the mission.
//
//   ./run play --scene SandboxExperiment --input-script app/experiment.input --seconds 56
#include "engine/core/math.h"

namespace veyran::content {

inline constexpr const char* kExperimentSceneName = "SandboxExperiment";
inline constexpr engine::Vector3 kExperimentSandboxPlace{0, 0, 6};

}  // namespace veyran::content
