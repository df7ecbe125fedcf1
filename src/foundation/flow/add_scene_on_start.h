#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

// Queues its scenes for loading when it starts: one request through the scene queue that loads
// them additively, unloads nothing and leaves the active scene as it is.
class AddSceneOnStart : public engine::Component {
public:
    // Authoring.
    void SetScenesToAdd(std::vector<std::string> scenes) { _scenesToAdd = std::move(scenes); }
    const std::vector<std::string>& scenesToAdd() const { return _scenesToAdd; }

private:
    void Start() override;

    std::vector<std::string> _scenesToAdd;  // scene names, loaded in this order
};
