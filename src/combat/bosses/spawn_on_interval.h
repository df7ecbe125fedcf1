#pragma once

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Prefab;
}

// Makes an object from a template on a fixed period, where this component stands and as it is
// turned, and removes each one a fixed time later (a boss arena's falling hazards).
class SpawnOnInterval : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    engine::Ref<engine::Prefab> _prefab;
    float _interval = 1;  // game seconds; the first one comes after one interval. Must be positive.
    float _lifetime = 1;  // game seconds each instance lives

private:
    void Start() override;
    engine::Routine SpawnRoutine();
};
