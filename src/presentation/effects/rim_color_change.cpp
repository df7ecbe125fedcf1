/*
 * Stores what a glow request asks for, and destroys the request with its object so that no group
 * keeps a dangling pointer.
 */
#include "presentation/effects/rim_color_change.h"

#include <utility>

RimColorChange::RimColorChange(std::string newTag, RimColorChangePriorityLevel priority,
                               const engine::Color& newColor, float newAmount)
    : color_(newColor), amount_(newAmount), tag_(std::move(newTag)), priorityLevel_(priority) {}

RimColorChange::~RimColorChange() {
    Destroy();
}
