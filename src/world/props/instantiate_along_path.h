#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/path_component.h"

namespace engine {
class Prefab;
}

// Lays copies of a template along a path, evenly by fraction of its length, as children of this
// object. An authoring tool: nothing in the game calls it.
class InstantiateAlongPath : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    // Copy i of the count goes at the path point and rotation at fraction i / count, so a closed path
    // gets no copy doubled on its start. Refused (logged) without a template or a path, or for a
    // count below one.
    void Create();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTemplate(const engine::Prefab* prefab) { _template = prefab; }  // an asset
    void SetPath(engine::PathComponent* path) { _path = path; }
    void SetCount(int count) { _count = count; }

private:
    const engine::Prefab* _template = nullptr;
    engine::Ref<engine::PathComponent> _path;
    int _count = 0;
};
