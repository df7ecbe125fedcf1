#pragma once

#include "combat/enemies/enemy_spawn_group.h"
#include "engine/core/object.h"

class Minigame_HordeMode;

// A horde wave's group: before it spawns, a share of its points that grows with the wave is marked
// elite (the first Map(wave, 0, waves, 0, 1) x points of them, rounded half to even, and always the
// first). Marks are never cleared. Its points are all horde spawn points; it never spawns on start.
class EnemySpawnGroup_Horde : public EnemySpawnGroup {
public:
    void StartHook() override;  // binds the running horde; spawning on start stays off
    void Spawn() override;      // marks the elite points, then the base spawn

    Minigame_HordeMode* minigame() const { return _minigame.Get(); }

private:
    void BindRunningMinigame();

    engine::Ref<Minigame_HordeMode> _minigame;  // the horde it belongs to, once known
};
