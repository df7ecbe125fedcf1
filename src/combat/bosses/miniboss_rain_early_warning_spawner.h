#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Prefab;
}

// Sits on a falling object's template and, as the object appears, puts a warning ring on the
// ground where it will come down.
class Miniboss_Rain_EarlyWarningSpawner : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    engine::Ref<engine::Prefab> _earlyWarningPrefab;  // a MorvaneFight_EarlyWarningRing; none: no ring
    engine::Vector3 spawnOffset{0, 0, 0};             // added to the object's position

private:
    void Start() override;  // the ring, kept only when it finds ground
};
