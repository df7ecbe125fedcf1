#pragma once

#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"

class EnemySpawnGroup;

// A volume that starts its spawn group when an actor enters.
class TriggerObjectSpawnGroup : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;

    engine::Ref<EnemySpawnGroup> _spawner;  // authored
};
