#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

class EnemySpawn;

class SpawnEvent : public Corvo::Common::Utility::SecureEvent<> {};

// One encounter made of the spawn points among its children: it spawns them one after another,
// never keeping more than `_maxEnemies` alive, removes them when every player has walked away, and
// once all its enemies are gone it is defeated and runs its completion triggers (once).
class EnemySpawnGroup : public engine::Component {
public:
    enum class SpawnGroupState { ReadyToSpawn = 0, Spawning = 1, Spawned = 2, Defeated = 3 };

    static constexpr float kSpawnInterval = 0.2f;  // game seconds between two points

    // ---- Virtual operations, in slot order --------------------------------------------------------
    virtual void StartHook();   // collects the points; spawns when `_spawnOnStart`
    virtual void UpdateHook();  // counts the living, despawns when far, completes when none is left
    // Nothing in peaceful mode. Starts the encounter only from ReadyToSpawn; in any state runs the
    // camp tutorial's triggers for the first group of a saved game.
    virtual void Spawn();
    virtual void Complete();  // Defeated; the completion triggers run the first time only

    void Despawn();  // back to ReadyToSpawn with every point's enemy removed

    // ---- Authoring --------------------------------------------------------------------------------
    bool _spawnOnStart = false;
    float _despawnDistance = -1;  // ground-plane metres; negative: never despawns
    int _maxEnemies = 100;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnComplete;
    Corvo::Common::GameEvents::GameEventTriggerList _tutorialTriggers;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnSpawn;

    // ---- State ------------------------------------------------------------------------------------
    SpawnGroupState spawnGroupState = SpawnGroupState::ReadyToSpawn;
    SpawnEvent spawnEvent;  // a spawn begins
    int enemiesAlive() const { return _enemiesAlive; }
    const std::vector<engine::Ref<EnemySpawn>>& enemySpawns() const { return _enemySpawns; }

protected:
    void Start() override { StartHook(); }
    void Update() override { UpdateHook(); }

    void CollectSpawns();
    bool AnyPlayerWithin(float distance) const;
    // Refreshes `_enemiesAlive`; true while spawning, while an enemy exists or a point has not spawned.
    bool CountEnemies();

    int _enemiesAlive = 0;
    std::vector<engine::Ref<EnemySpawn>>
        _enemySpawns;  // children's points, collected at start and at each spawn
    bool _eventsTriggered = false;
    engine::RoutineHandle _spawnRoutine;

private:
    engine::Routine SpawnRoutine();
};
