#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class PathObject;

// Drops a copy of a template from a chase vehicle each time its path distance passes one of the given
// distances. A drop is re-armed once the distance is back before it (a reset of the chase), so the
// next pass drops again.
class VehicleObjectDropper : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void SpawnObject();  // one copy at the drop point, not parented

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<bool>& triggered() const { return _triggered; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPathObject(PathObject* pathObject);
    void SetSpawnObject(engine::GameObject* dropPoint);  // its position and rotation
    void SetTemplate(engine::Prefab* dropped);
    void SetPathDistances(std::vector<float> metres) { _pathDistances = std::move(metres); }

private:
    void Start() override;  // every drop armed; missing parts reported once
    void Update() override;

    engine::Ref<PathObject> _pathObject;
    engine::Ref<engine::GameObject> _spawnObject;
    engine::Ref<engine::Prefab> _template;
    std::vector<float> _pathDistances;  // path metres
    std::vector<bool> _triggered;       // one per distance: dropped and not yet re-armed
};
