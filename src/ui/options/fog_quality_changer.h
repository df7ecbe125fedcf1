#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Keeps exactly the fog set-up of the current quality level switched on in a scene (none of the
// three for a level outside them).
class FogQualityChanger : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetFogObjects(engine::GameObject* low, engine::GameObject* medium, engine::GameObject* high) {
        _lowQuality = low;
        _mediumQuality = medium;
        _highQuality = high;
    }

private:
    void Update() override;

    engine::Ref<engine::GameObject> _lowQuality;
    engine::Ref<engine::GameObject> _mediumQuality;
    engine::Ref<engine::GameObject> _highQuality;
};
