#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace engine {
class Prefab;
}

// A simpler reward place: the first visit of a saved game gives its rewards and marks the custom
// value; every later visit brings an enemy group instead.
class RewardOrEnemies : public engine::Component {
public:
    std::string _customValue;                       // authored: the custom value that marks the visit
    engine::Ref<engine::Prefab> _spawnGroupPrefab;  // authored: made under this object's parent
    Corvo::Common::GameEvents::GameEventTriggerList _rewards;

protected:
    void Start() override;
};
