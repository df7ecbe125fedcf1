/*
 * Each frame compares the path object's distance with every listed distance and keeps one flag for
 * each, so a drop happens on the crossing and not on each frame spent beyond it.
 */
#include "world/movers/vehicle_object_dropper.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "world/movers/path_object.h"

void VehicleObjectDropper::SetPathObject(PathObject* pathObject) {
    _pathObject = pathObject;
}

void VehicleObjectDropper::SetSpawnObject(engine::GameObject* dropPoint) {
    _spawnObject = dropPoint;
}

void VehicleObjectDropper::SetTemplate(engine::Prefab* dropped) {
    _template = dropped;
}

void VehicleObjectDropper::Start() {
    // Update indexes both lists with one counter, so the distances have to be in place before this
    // sizes the flags.
    _triggered.assign(_pathDistances.size(), false);
    if (!_pathObject || !_spawnObject || !_template)
        engine::Log::Error(
            "VehicleObjectDropper on \"{}\": it needs a path object, a drop point and a template; "
            "nothing will be dropped. Set all three.",
            gameObject().name());
}

void VehicleObjectDropper::Update() {
    const PathObject* pathObject = _pathObject.Get();
    if (!pathObject || !_spawnObject || !_template) return;
    const float distance = pathObject->distanceOnPath();
    for (size_t i = 0; i < _pathDistances.size(); ++i) {
        // For a listed distance of 50, going from 49 to 51 drops once; 50 itself is not beyond, so
        // returning to it re-arms. A jump past several distances drops once for each in the same
        // frame.
        const bool beyond = distance > _pathDistances[i];
        if (beyond && !_triggered[i]) {
            _triggered[i] = true;
            SpawnObject();
        } else if (!beyond && _triggered[i]) {
            _triggered[i] = false;
        }
    }
}

void VehicleObjectDropper::SpawnObject() {
    const engine::GameObject* dropPoint = _spawnObject.Get();
    const engine::Prefab* dropped = _template.Get();
    if (!dropPoint || !dropped) return;
    engine::Instantiate(*dropped, dropPoint->transform().position(), dropPoint->transform().rotation());
}
