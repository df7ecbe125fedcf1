#pragma once

#include "engine/render/renderer.h"

namespace engine {

// A plain mesh drawn with a material. Data only: what counts is whether its object is shown.
class MeshRenderer final : public Renderer {};

}  // namespace engine
