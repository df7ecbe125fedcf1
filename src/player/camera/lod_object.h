#pragma once

#include <string>
#include <utility>

#include "engine/scene/component.h"

// Marks an object as part of the far world of a scene. Nothing in the running game reads it.
class LODObject : public engine::Component {
public:
    const std::string& targetScene() const { return _targetScene; }
    void SetTargetScene(std::string scene) { _targetScene = std::move(scene); }

private:
    std::string _targetScene = "Overworld";
};
