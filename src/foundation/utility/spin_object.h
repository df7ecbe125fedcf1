#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace Corvo::Common::Utility {

// Turns a transform at constant rates, in degrees per game second: first about the world's axes,
// then about its own.
class SpinObject : public engine::Component {
public:
    void SetObj(engine::GameObject* object) { obj = object; }
    void SetWorldSpin(const engine::Vector3& degreesPerSecond) { worldSpin = degreesPerSecond; }
    void SetSelfSpin(const engine::Vector3& degreesPerSecond) { selfSpin = degreesPerSecond; }

private:
    void Update() override;

    engine::Ref<engine::GameObject> obj;
    engine::Vector3 worldSpin{0, 0, 0};
    engine::Vector3 selfSpin{0, 0, 0};
};

}  // namespace Corvo::Common::Utility
