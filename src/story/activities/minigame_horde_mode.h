#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/events/int_event.h"
#include "story/activities/minigame.h"
#include "story/missions/mission_data.h"

class EnemySpawnGroup;

// Waves of enemies to defeat, one spawn group per wave, each after a lead-in of two game seconds,
// the banner's announcement and two more. Defeating the last wave completes the minigame through
// the registry; a wipe-out of the players takes the horde back one wave. One wave routine at most
// runs at a time.
class Minigame_HordeMode : public Minigame {
public:
    struct Wave {
        engine::Ref<EnemySpawnGroup> enemySpawnGroup;
    };

    static constexpr float kLeadInSeconds = 2;  // game seconds before the banner, and again before the spawn

    // ---- Registry calls (each calls the base first) -----------------------------------------------
    void Initialize() override;  // starts its mission when it has one, then wave 0
    void Cancel() override;      // stops the waves; quits the mission
    void Complete() override;    // stops the waves; completes the mission

    // ---- Queries ----------------------------------------------------------------------------------
    int currentWaveIndex() const { return _currentWaveIndex; }
    int totalWaveCount() const { return static_cast<int>(_waves.size()); }
    bool hordeModeActive() const { return _hordeModeActive; }  // the current wave is out and watched
    bool waveRoutineRunning() const;
    Corvo::Common::Utility::IntEvent& waveStartedEvent() { return _waveStartedEvent; }  // wave index

    // ---- Authoring --------------------------------------------------------------------------------
    engine::Ref<MissionData> _mission;  // may be none
    std::vector<Wave> _waves;

private:
    void Update() override;
    void AllPlayersDied();
    void StartWave(int wave);  // ends the routine of any other wave first
    void StopWaves();
    void StopCurrentWave();  // despawns the current wave's group while it is out
    EnemySpawnGroup* CurrentGroup() const;
    engine::Routine WaveRoutine(int wave);

    bool _hordeModeActive = false;
    engine::RoutineHandle _startWaveRoutine;
    Corvo::Common::Utility::IntEvent _waveStartedEvent;
    int _currentWaveIndex = 0;
};
