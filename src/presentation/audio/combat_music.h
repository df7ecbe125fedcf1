#pragma once

#include <string>

#include "combat/enemies/actor_enemy.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"

// Plays the combat track and its mixer snapshot while the players fight, over the overworld music.
// Polls the enemies' aggro every frame; the sounds start on the first frame of a fight, chosen by
// the zone of the enemies fought (CombatMusicDatabase), and stop two seconds of game time after the
// last frame of it. The running track is registered in FMODEventManager, so designers' parameter
// events reach it.
class CombatMusic {
public:
    // ---- Lifecycle --------------------------------------------------------------------------------
    // Start-up hook (after the first scene): the poll runs on the shared routine host for the whole
    // run, also across the return to the main menu (the aggro table's owners clear what it reads).
    static void Initialize();

    // ---- Commands ---------------------------------------------------------------------------------
    // Starts the snapshot and the track of the current zone's row. A zone without a row is reported
    // once per zone and plays nothing.
    static void StartCombatMusic();
    // Deregisters, stops (with fade-out) and releases the track, then the snapshot.
    static void StopCombatMusic();

    // ---- Queries ----------------------------------------------------------------------------------
    static bool combatMusicPlaying() { return state->_combatMusicPlaying; }
    static EnemyZone currentZone() { return state->_currentZone; }
    static const engine::AudioEventInstance& eventInstance() { return state->_eventInstance; }
    static const engine::AudioEventInstance& snapshotInstance() { return state->_snapshotInstance; }

private:
    static engine::Routine CheckCombatMusicRoutine();
    static bool FightOn();  // and takes the zone of the first enemy still there

    struct State {
        bool _combatMusicPlaying = false;
        engine::AudioEventInstance _snapshotInstance;
        engine::AudioEventInstance _eventInstance;
        EnemyZone _currentZone = EnemyZone::Forest;
        // The path the track was registered under. The zone is re-read all through a fight, so the
        // zone's path at the stop may name another track: deregistering under it would strand the
        // released handle in the registry.
        std::string _eventPath;
        unsigned _zonesReported = 0;  // a bit per zone already reported without a row
        engine::RoutineHandle _routine;
    };
    static engine::ManagerState<State> state;
};
