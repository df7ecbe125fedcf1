#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An integer pair: board cells, grid directions. Compares, adds and subtracts component-wise.
using Vector2Int = glm::ivec2;

}  // namespace engine
