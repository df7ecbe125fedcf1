/*
 * Holds a reference to one scene object and activates it from Start; SetObjectToEnable has to run
 * before Start to have an effect.
 */
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Activates another scene object when it starts.
class EnableOnStart : public engine::Component {
public:
    void SetObjectToEnable(engine::GameObject* object) { _objectToEnable = object; }

private:
    void Start() override;

    engine::Ref<engine::GameObject> _objectToEnable;
};
