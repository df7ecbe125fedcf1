#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_instance.h"
#include "story/missions/mission_step_data.h"

class MapMarker;
struct MinimapMarker;
class Waypoint;

namespace Corvo::Common::GameEvents {
class GameEventInfo;
}
namespace Corvo::Lingva {
class LingvaData;
}

class MissionEvent : public Corvo::Common::Utility::SecureEvent<MissionData*> {};
class MissionStepEvent : public Corvo::Common::Utility::SecureEvent<MissionStepData*> {};

// The mission log: which missions the players have been given, which run, which are complete and
// which one is tracked. A static manager with no per-frame work: designers drive it through the
// shared mission game events, code through the operations below; every change is announced on the
// typed events.
//
// Order of the log: a newly given mission goes to the top; a completed one moves to the end, so
// completed missions trail in the order they were completed. Each mission has one entry at most.
//
// Every operation that takes a mission gives it first when it has no entry (start, complete, quit
// and fail), with all of the give's effects. A call that finds its mission in the wrong state
// changes nothing but the markers. No mission (null) is refused with an error.
class Missions {
public:
    enum class MissionState { NotStarted = 0, InProgress = 1, Complete = 2 };

    struct MissionLogEntry {
        engine::Ref<MissionData> missionData;
        MissionState missionState = MissionState::NotStarted;
        bool isNew = true;  // given but not yet looked at (a badge in the pause menu)
        engine::Ref<MissionInstance> missionInstance{};  // the spawned template while the mission runs
        std::shared_ptr<MapMarker> mapMarker{};          // made on first need and reused
        std::shared_ptr<MinimapMarker> minimapMarker{};  // likewise
    };

    // The game seconds between a change that saves and the whole-slot save it schedules.
    static constexpr float kSaveDelay = 1.5f;

    // ---- Transitions ------------------------------------------------------------------------------
    // Puts the mission at the top of the log (NotStarted, new), announces it, selects it when
    // nothing is selected (never a Passive one) and schedules the slot save. A logged one: nothing.
    static void GiveMission(MissionData* mission);
    // NotStarted -> InProgress: spawns its template, announces it and sets its first step.
    static void StartMission(MissionData* mission);
    // The step goes to the first running mission that owns it (its template is replaced). A step no
    // running mission owns is refused with a warning.
    static void SetMissionStep(MissionStepData* step);
    // -> Complete, moved to the end of the log; runs its completion triggers and saves.
    static void CompleteMission(MissionData* mission);
    // InProgress -> NotStarted, with the tracking cleared; the lead player's forms are enabled again.
    static void QuitMission(MissionData* mission);
    // InProgress -> NotStarted without touching the tracking; the forms are enabled again.
    static void FailMission(MissionData* mission);
    // In a mission: quits the first running non-Passive one; otherwise clears the tracking.
    static void QuitCurrentMission();
    // Tracks `mission` (none clears it): its waypoint or its selection template. Refused while in a
    // mission, for a complete mission and for a Passive one that is not in the log.
    static void SetSelectedMission(MissionData* mission);

    // ---- Queries ----------------------------------------------------------------------------------
    static bool InMission();  // some entry is InProgress and its mission is not Passive
    static MissionData* selectedMission() { return state->_selectedMission.Get(); }
    static Waypoint* selectedMissionWaypoint() { return state->_selectedMissionWaypoint.get(); }
    static engine::GameObject* selectedMissionInstance() { return state->_selectedMissionInstance.Get(); }
    static const std::vector<MissionLogEntry>& missionLog() { return state->_missionLog; }
    // The mission's entry, or none. Valid until the log next changes.
    static MissionLogEntry* GetMissionLogEntry(const MissionData* mission);
    static void SetMissionNotNew(const MissionData* mission);

    // ---- Goals ------------------------------------------------------------------------------------
    // A goal index outside the step's goals logs an error and gives false, 0, empty text or none.
    static bool IsGoalComplete(const MissionStepData* step, int goalIndex);
    static int32_t GetGoalProgress(const MissionStepData* step, int goalIndex);
    // The HUD line: the tooltip text (or the description when it is empty) in the current language,
    // reversed in Arabic, with {0} the goal's value and {1} the value needed.
    static std::string GetGoalTooltip(const MissionStepData* step, int goalIndex);
    static Corvo::Lingva::LingvaData* GetGoalTooltipLingva(const MissionStepData* step, int goalIndex);
    static void UpdateStep(MissionStepData* step);  // raises stepUpdatedEvent

    // ---- Markers, loading and saving --------------------------------------------------------------
    // Rebuilds the map and minimap markers of the missions that have a waypoint position: not
    // started Main and Side missions show the not-started icon; the selected one its type's icon.
    static void UpdateMapMarker();
    // Destroys the running templates and the selection's, drops every marker and the waypoint and
    // empties the log and the selection. No events.
    static void ClearMissions();
    // Installs a loaded log: the running entries get their templates and first steps back (no start,
    // give or step events), then missionsReplacedEvent. Entries without a mission and second entries
    // of one mission are dropped with a warning.
    static void ReplaceAllMissions(std::vector<MissionLogEntry> entries);
    // Saves the whole active slot 1.5 game seconds from now, unless the return to the main menu has
    // begun by then.
    static void TriggerSave();

    // Start-up hook (before the first scene): the designers' mission channels and the return to the
    // main menu.
    static void AddListeners();

    // ---- Events -----------------------------------------------------------------------------------
    static MissionEvent& missionGiveEvent() { return state->_missionGiveEvent; }
    static MissionEvent& missionSetSelectedEvent() { return state->_missionSetSelectedEvent; }  // none too
    static MissionEvent& missionStartEvent() { return state->_missionStartEvent; }
    static MissionEvent& missionCompleteEvent() { return state->_missionCompleteEvent; }
    static MissionEvent& missionQuitEvent() { return state->_missionQuitEvent; }
    static MissionEvent& missionFailEvent() { return state->_missionFailEvent; }
    static MissionStepEvent& missionSetStepEvent() {
        return state->_missionSetStepEvent;
    }  // not the first step
    static MissionStepEvent& stepUpdatedEvent() { return state->_stepUpdatedEvent; }
    static Corvo::Common::Utility::SecureEvent<>& missionsReplacedEvent() {
        return state->_missionsReplacedEvent;
    }

private:
    static int FindEntry(const MissionData* mission);  // index in the log, or -1
    static MissionInstance* SpawnInstance(MissionData& mission);
    static void DestroyInstance(MissionLogEntry& entry);
    static void DropSelectionWaypoint();
    static void EnableLeadPlayerForms();
    static engine::Routine SaveAfterDelay(uint64_t generation);
    static void QuitReceived();

    // Designers' channels.
    static void GiveReceived(const Corvo::Common::GameEvents::GameEventInfo& info);
    static void SetSelectedReceived(const Corvo::Common::GameEvents::GameEventInfo& info);
    static void StartReceived(const Corvo::Common::GameEvents::GameEventInfo& info);
    static void SetStepReceived(const Corvo::Common::GameEvents::GameEventInfo& info);
    static void CompleteReceived(const Corvo::Common::GameEvents::GameEventInfo& info);
    static void QuitReceivedEvent(const Corvo::Common::GameEvents::GameEventInfo& info);
    static void QuitCurrentReceived(const Corvo::Common::GameEvents::GameEventInfo& info);

    struct State {
        std::vector<MissionLogEntry> _missionLog;  // newest given first, completed last
        engine::Ref<MissionData> _selectedMission;
        std::shared_ptr<Waypoint> _selectedMissionWaypoint;  // in Waypoints unless an activity that runs
        engine::Ref<engine::GameObject> _selectedMissionInstance;  // the selection template, or none
        // Bumped by every return to the main menu: a save scheduled before it is dropped.
        uint64_t _saveGeneration = 0;
        MissionEvent _missionGiveEvent;
        MissionEvent _missionSetSelectedEvent;
        MissionEvent _missionStartEvent;
        MissionEvent _missionCompleteEvent;
        MissionEvent _missionQuitEvent;
        MissionEvent _missionFailEvent;
        MissionStepEvent _missionSetStepEvent;
        MissionStepEvent _stepUpdatedEvent;
        Corvo::Common::Utility::SecureEvent<> _missionsReplacedEvent;
    };
    static engine::ManagerState<State> state;
};
