/*
 * Drives one encounter as a small state machine shared by a per-frame update and a spawning
 * routine. Spawn starts the routine, which walks the points and sets Spawned after the last one.
 * Meanwhile UpdateHook recounts the points each frame, and that count both holds the routine back
 * at the limit and decides when the group is complete. Despawn leads back to ReadyToSpawn, the one
 * state from which Spawn starts a new round.
 */
#include "combat/enemies/enemy_spawn_group.h"

#include "combat/enemies/enemy_spawn.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/activities/peaceful_mode.h"

using Corvo::Common::GameEvents::GameEventManager;

namespace {
constexpr const char* kCampTutorialValue = "Tutorial.EnemyCamps";
}

void EnemySpawnGroup::CollectSpawns() {
    std::vector<EnemySpawn*> found;
    gameObject().GetComponentsInChildren<EnemySpawn>(found);
    _enemySpawns.assign(found.begin(), found.end());
}

void EnemySpawnGroup::StartHook() {
    CollectSpawns();
    if (_spawnOnStart) Spawn();
}

// Height is ignored: with a distance of 10, a player offset by (6, 50, 7) gives 36 + 49 = 85,
// below 100, and is within. The limit itself is outside, and so is everything when there are no
// players.
bool EnemySpawnGroup::AnyPlayerWithin(float distance) const {
    const engine::Vector3 centre = transform().position();
    for (const engine::Ref<Actor>& ref : Actor_Player::players()) {
        const Actor* player = ref.Get();
        if (player == nullptr) continue;
        const engine::Vector3 d = player->transform().position() - centre;
        if (d.x * d.x + d.z * d.z < distance * distance) return true;
    }
    return false;
}

bool EnemySpawnGroup::CountEnemies() {
    _enemiesAlive = 0;
    bool fighting = spawnGroupState == SpawnGroupState::Spawning;
    for (const engine::Ref<EnemySpawn>& ref : _enemySpawns) {
        const EnemySpawn* point = ref.Get();
        if (point == nullptr) continue;
        const bool exists = point->enemyInstance.Get() != nullptr;
        if (point->enemySpawned && exists) ++_enemiesAlive;
        // A point is finished once it has spawned and its instance is gone. One living, one dead
        // and one waiting point give a count of 1 and true.
        if (exists || !point->enemySpawned) fighting = true;
    }
    return fighting;
}

void EnemySpawnGroup::UpdateHook() {
    if (spawnGroupState != SpawnGroupState::Spawning && spawnGroupState != SpawnGroupState::Spawned) return;
    // Completion is tested before distance, so a cleared group completes even when the players are
    // far away.
    if (!CountEnemies()) {
        Complete();
        return;
    }
    if (_despawnDistance >= 0 && !AnyPlayerWithin(_despawnDistance)) Despawn();
}

void EnemySpawnGroup::Despawn() {
    spawnGroupState = SpawnGroupState::ReadyToSpawn;
    // Without this the routine would go on to spawn the remaining points after the group was
    // reset.
    StopRoutine(_spawnRoutine);
    for (const engine::Ref<EnemySpawn>& point : _enemySpawns)
        if (point) point->Despawn();
    // UpdateHook does not count in ReadyToSpawn, so the old number would otherwise remain.
    _enemiesAlive = 0;
}

void EnemySpawnGroup::Spawn() {
    if (PeacefulMode::enabled()) return;
    if (spawnGroupState == SpawnGroupState::ReadyToSpawn) {
        StopRoutine(_spawnRoutine);
        _spawnRoutine = StartRoutine(SpawnRoutine());
        GameEventManager::ExecuteTriggerList(_triggersOnSpawn);
        spawnEvent.Invoke();
    }
    // Stands outside the state check, so a group already fighting can run it too. A group without
    // tutorial triggers leaves the value at 0 for a later group that has them.
    if (CustomValues::GetCustomValue(kCampTutorialValue) == 0 && !_tutorialTriggers.empty()) {
        GameEventManager::ExecuteTriggerList(_tutorialTriggers);
        CustomValues::SetCustomValue(kCampTutorialValue, 1);
    }
}

engine::Routine EnemySpawnGroup::SpawnRoutine() {
    spawnGroupState = SpawnGroupState::Spawning;
    CollectSpawns();
    // Index and size are read again after each wait, because CollectSpawns may refill the list in
    // between.
    for (size_t i = 0; i < _enemySpawns.size(); ++i) {
        // Waits on the count that UpdateHook refreshes: with a limit of 2 and two alive, the third
        // point spawns only after one is gone.
        co_await engine::WaitWhile{[this] { return _enemiesAlive >= _maxEnemies; }};
        if (EnemySpawn* point = _enemySpawns[i].Get()) point->Spawn();
        co_await engine::WaitSeconds{kSpawnInterval};
    }
    spawnGroupState = SpawnGroupState::Spawned;
}

void EnemySpawnGroup::Complete() {
    spawnGroupState = SpawnGroupState::Defeated;
    // Despawn does not reset this flag, so a group that is fought again does not repeat its
    // completion triggers.
    if (_eventsTriggered) return;
    _eventsTriggered = true;
    GameEventManager::ExecuteTriggerList(_triggersOnComplete);
}
