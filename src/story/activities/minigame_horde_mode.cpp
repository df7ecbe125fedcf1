/*
 * Runs a list of enemy waves in turn: a routine announces and spawns a wave, then Update watches
 * its group and starts the next wave or completes the minigame. _hordeModeActive divides the two,
 * being set when a lead-in has finished and cleared on defeat, on a wipe-out or at the end. A
 * wipe-out steps back one wave, and both endings drop the listener and the routine through
 * StopWaves.
 */
#include "story/activities/minigame_horde_mode.h"

#include "combat/damage/death.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "engine/core/log.h"
#include "engine/runtime/routines.h"
#include "engine/scene/game_object.h"
#include "story/activities/minigames.h"
#include "story/missions/missions.h"

using State = EnemySpawnGroup::SpawnGroupState;

void Minigame_HordeMode::Initialize() {
    // The base goes first because it remembers and clears the selection, which is refused once the
    // players are in a mission.
    Minigame::Initialize();
    if (MissionData* mission = _mission.Get()) Missions::StartMission(mission);
    Death::allPlayersDieEvent().AddListener(this, &Minigame_HordeMode::AllPlayersDied);
    _currentWaveIndex = 0;
    // Works on the current index, so that is set to 0 first; a first group that is already out is
    // taken away before its lead-in.
    StopCurrentWave();
    if (_waves.empty()) {
        engine::Log::Error("Minigame_HordeMode on \"{}\" has no waves; nothing spawns until it is ended.",
                           gameObject().name());
        return;
    }
    StartWave(0);
}

bool Minigame_HordeMode::waveRoutineRunning() const {
    return engine::Routines::IsRunning(_startWaveRoutine);
}

EnemySpawnGroup* Minigame_HordeMode::CurrentGroup() const {
    // Also covers an empty list, where index 0 is not below a count of 0.
    if (_currentWaveIndex < 0 || _currentWaveIndex >= totalWaveCount()) return nullptr;
    return _waves[static_cast<size_t>(_currentWaveIndex)].enemySpawnGroup.Get();
}

void Minigame_HordeMode::StartWave(int wave) {
    // A wipe-out during a lead-in would otherwise leave two routines spawning and fighting over the
    // wave index, one of which nothing could stop.
    StopRoutine(_startWaveRoutine);
    _startWaveRoutine = StartRoutine(WaveRoutine(wave));
}

engine::Routine Minigame_HordeMode::WaveRoutine(int wave) {
    _currentWaveIndex = wave;
    // The lead-in is two equal waits, with the wave's event halfway between them and the spawn at
    // the end.
    co_await engine::WaitSeconds{kLeadInSeconds};
    _waveStartedEvent.Invoke(_currentWaveIndex);
    co_await engine::WaitSeconds{kLeadInSeconds};
    if (EnemySpawnGroup* group = CurrentGroup())
        group->Spawn();
    else
        engine::Log::Error("Minigame_HordeMode on \"{}\": wave {} has no spawn group; it counts as defeated.",
                           gameObject().name(), wave);
    // Set even when the wave has no group, so that Update can pass over it instead of waiting for
    // ever.
    _hordeModeActive = true;
}

void Minigame_HordeMode::Update() {
    if (!_hordeModeActive) return;
    const EnemySpawnGroup* group = CurrentGroup();
    if (group && group->spawnGroupState != State::Defeated) return;
    // With 3 waves, index 2 gives 3 >= 3 and ends the mode, while index 1 goes on to wave 2.
    if (_currentWaveIndex + 1 >= totalWaveCount()) {
        _hordeModeActive = false;
        if (Minigames::currentMinigame() == this) Minigames::CompleteCurrentMinigame();
        return;
    }
    // If this stayed set, Update would judge the next wave during its lead-in, before its group
    // has spawned.
    _hordeModeActive = false;
    StartWave(_currentWaveIndex + 1);
}

void Minigame_HordeMode::AllPlayersDied() {
    _hordeModeActive = false;
    for (const Wave& wave : _waves)
        if (EnemySpawnGroup* group = wave.enemySpawnGroup.Get()) group->Despawn();
    // A wipe-out at index 2 goes back to index 1; at index 0 the same wave starts again.
    StartWave(_currentWaveIndex > 0 ? _currentWaveIndex - 1 : 0);
}

void Minigame_HordeMode::StopCurrentWave() {
    EnemySpawnGroup* group = CurrentGroup();
    if (group && (group->spawnGroupState == State::Spawning || group->spawnGroupState == State::Spawned))
        group->Despawn();
}

void Minigame_HordeMode::StopWaves() {
    Death::allPlayersDieEvent().RemoveListener(this, &Minigame_HordeMode::AllPlayersDied);
    // The routine is stopped before the group is taken away, so a lead-in still waiting cannot
    // spawn enemies after the end.
    StopRoutine(_startWaveRoutine);
    _hordeModeActive = false;
    StopCurrentWave();
}

void Minigame_HordeMode::Complete() {
    Minigame::Complete();
    StopWaves();
    if (MissionData* mission = _mission.Get()) Missions::CompleteMission(mission);
}

void Minigame_HordeMode::Cancel() {
    Minigame::Cancel();
    StopWaves();
    if (MissionData* mission = _mission.Get()) Missions::QuitMission(mission);
}
