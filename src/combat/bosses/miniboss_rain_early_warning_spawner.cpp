/*
 * Places a warning ring near this object once, when it starts.
 */
#include "combat/bosses/miniboss_rain_early_warning_spawner.h"

#include <string>

#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"

void Miniboss_Rain_EarlyWarningSpawner::Start() {
    const engine::Prefab* ring = _earlyWarningPrefab.Get();
    if (!ring) return;
    // The result can be ignored: Place destroys a ring that finds no ground, and a settled one
    // removes itself later.
    MorvaneFight_EarlyWarningRing::Place(
        *ring, transform().position() + spawnOffset,
        "Miniboss_Rain_EarlyWarningSpawner on \"" + gameObject().name() + "\"");
}
