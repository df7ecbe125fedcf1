#pragma once

#include "combat/enemies/actor_enemy.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

// A spawn point: it names a kind and a zone and, when told to, makes that enemy from the enemy
// database at its own position and rotation. The enemy lives in the scene "Game", so it outlasts
// the region scene of its point; a point that is destroyed takes its enemy with it.
class EnemySpawn : public engine::Component {
public:
    // Nothing while peaceful mode is on. A kind or zone the database lacks spawns nothing (logged),
    // yet the point counts as spawned, so the group it belongs to can still be defeated.
    void Spawn();
    void Despawn();  // destroys the enemy if it still exists

    // Elite by a chance that grows with the character level: none up to level 4, 66.6 % from 35 on.
    virtual bool EliteEnemy();

    EnemyType type = EnemyType::Simple1;  // authored
    EnemyZone zone = EnemyZone::Forest;   // authored
    bool enemySpawned = false;
    engine::Ref<engine::GameObject> enemyInstance;  // empty once destroyed

protected:
    void OnDestroy() override { Despawn(); }
};

// A horde wave's spawn point: the wave marks it elite.
class EnemySpawn_Horde : public EnemySpawn {
public:
    void SetElite(bool elite) { _eliteSpawn = elite; }
    bool EliteEnemy() override { return _eliteSpawn; }

private:
    bool _eliteSpawn = false;
};
