#pragma once

#include "engine/render/renderer.h"

namespace engine {

// The deforming mesh of an animated character. Data only: what counts is whether it is enabled.
class SkinnedMeshRenderer final : public Renderer {};

}  // namespace engine
