/*
 * Prepares the points of a horde wave and then hands over to the base group for the spawning
 * itself. The running minigame is looked up at start and again at each spawn until one is found.
 * Its wave index and wave count decide how many points are marked elite, and the marks are set on
 * the points before the base routine reaches them.
 */
#include "combat/enemies/enemy_spawn_group_horde.h"

#include "combat/enemies/enemy_spawn.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/extra_math.h"
#include "story/activities/minigame_horde_mode.h"
#include "story/activities/minigames.h"

void EnemySpawnGroup_Horde::BindRunningMinigame() {
    if (_minigame) return;
    // The cast gives null when another kind of minigame, or none, is running; the next call then
    // tries again.
    _minigame = dynamic_cast<Minigame_HordeMode*>(Minigames::currentMinigame());
}

void EnemySpawnGroup_Horde::StartHook() {
    if (_spawnOnStart) {
        engine::Log::Warning(
            "EnemySpawnGroup_Horde on \"{}\" is set to spawn on start; a horde wave spawns only when its "
            "wave "
            "comes, so the setting is switched off.",
            gameObject().name());
        // Must be cleared before the base StartHook, which reads it to decide whether to spawn.
        _spawnOnStart = false;
    }
    EnemySpawnGroup::StartHook();
    BindRunningMinigame();
}

void EnemySpawnGroup_Horde::Spawn() {
    BindRunningMinigame();
    // The marks need the current points now; the base routine collects only once it runs. Marks
    // live on the points, so that second collection keeps them.
    CollectSpawns();
    const Minigame_HordeMode* horde = _minigame.Get();
    float n = -1;  // points up to this index are made elite; none without a horde
    if (horde && horde->totalWaveCount() > 0) {
        using Corvo::Common::Utility::ExtraMath;
        const float a = ExtraMath::Map(static_cast<float>(horde->currentWaveIndex()), 0,
                                       static_cast<float>(horde->totalWaveCount()), 0, 1);
        // This is an index, not a count: wave index 2 of 10 with 8 points gives 0.2 x 8 = 1.6,
        // rounded to 2, so points 0, 1 and 2 are marked. Wave index 0 marks point 0.
        n = engine::math::RoundHalfToEven(a * static_cast<float>(_enemySpawns.size()));
    } else {
        engine::Log::Warning(
            "EnemySpawnGroup_Horde on \"{}\" spawns with no horde running; no point is made elite.",
            gameObject().name());
    }
    for (size_t i = 0; i < _enemySpawns.size(); ++i) {
        EnemySpawn* point = _enemySpawns[i].Get();
        if (!point) continue;
        auto* hordePoint = dynamic_cast<EnemySpawn_Horde*>(point);
        if (!hordePoint) {
            engine::Log::Error(
                "EnemySpawnGroup_Horde on \"{}\": spawn point \"{}\" is not a horde spawn point; it spawns "
                "by the "
                "normal elite chance.",
                gameObject().name(), point->gameObject().name());
        } else if (static_cast<float>(i) <= n) {
            hordePoint->SetElite(true);
        }
    }
    EnemySpawnGroup::Spawn();
}
