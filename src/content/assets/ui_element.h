#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace veyran::content {

// An interface element of the shipped scenes: a child object of `parent` named `name`, with its
// rectangle stretched between the two anchors (fractions of the parent's rectangle).
engine::RectTransform* UIElement(engine::GameObject& parent, const std::string& name,
                                 const engine::Vector2& anchorMin, const engine::Vector2& anchorMax);

}  // namespace veyran::content
