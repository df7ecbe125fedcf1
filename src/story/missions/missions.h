#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "story/missions/mission_data.h"

class MissionEvent : public Corvo::Common::Utility::SecureEvent<MissionData*> {};

// The mission log: which missions the players have been given, which run, which are complete and
// which one is tracked. A static manager with no per-frame work.
class Missions {
public:
    enum class MissionState { NotStarted = 0, InProgress = 1, Complete = 2 };

    struct MissionLogEntry {
        engine::Ref<MissionData> missionData;
        MissionState missionState = MissionState::NotStarted;
        bool isNew = true;  // given but not yet looked at
    };

    // ---- Queries ----------------------------------------------------------------------------------
    // Some entry is in progress and its mission is not Passive.
    static bool InMission();
    static MissionData* selectedMission() {
        return state->_selectedMission.Get();
    }  // the tracked one, or none
    static const std::vector<MissionLogEntry>& missionLog() { return state->_missionLog; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Tracks `mission` (none clears the tracking) and raises missionSetSelectedEvent with it.
    static void SetSelectedMission(MissionData* mission);
    // Installs a loaded log as it is, then raises missionsReplacedEvent.
    static void ReplaceAllMissions(std::vector<MissionLogEntry> entries);
    // Empties the log and the selection; no events.
    static void ClearMissions();

    // ---- Events -----------------------------------------------------------------------------------
    static MissionEvent& missionSetSelectedEvent() { return state->_missionSetSelectedEvent; }
    // Raised with the mission concerned when it starts, is quit and fails.
    static MissionEvent& missionStartEvent() { return state->_missionStartEvent; }
    static MissionEvent& missionQuitEvent() { return state->_missionQuitEvent; }
    static MissionEvent& missionFailEvent() { return state->_missionFailEvent; }
    static Corvo::Common::Utility::SecureEvent<>& missionsReplacedEvent() {
        return state->_missionsReplacedEvent;
    }

private:
    struct State {
        std::vector<MissionLogEntry> _missionLog;  // newest given first
        engine::Ref<MissionData> _selectedMission;
        MissionEvent _missionSetSelectedEvent;
        MissionEvent _missionStartEvent;
        MissionEvent _missionQuitEvent;
        MissionEvent _missionFailEvent;
        Corvo::Common::Utility::SecureEvent<> _missionsReplacedEvent;
    };
    static engine::ManagerState<State> state;
};
