#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

// Moves its object at a constant velocity, in units per game second: along the world's axes, or
// along its own (turned by its rotation, not scaled).
class Move : public engine::Component {
public:
    void SetMotion(const engine::Vector3& unitsPerSecond) { _motion = unitsPerSecond; }
    void SetSpace(engine::Space space) { _space = space; }

private:
    void Update() override;

    engine::Vector3 _motion{0, 0, 0};
    engine::Space _space = engine::Space::Self;
};
