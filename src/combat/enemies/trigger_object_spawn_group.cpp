/*
 * Passes a trigger volume's action on to its spawn group.
 */
#include "combat/enemies/trigger_object_spawn_group.h"

#include "combat/enemies/enemy_spawn_group.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void TriggerObjectSpawnGroup::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (EnemySpawnGroup* spawner = _spawner.Get()) {
        // The group checks its own state, so entering again in mid-fight starts no second round.
        spawner->Spawn();
        return;
    }
    engine::Log::Error("TriggerObjectSpawnGroup on \"{}\" has no spawn group; nothing is spawned.",
                       gameObject().name());
}
