#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"

class MissionData;
class SaveChunk;

// The game scene's owner of two save chunks, saved at once whenever a mission is given or completed
// and restored when a continued slot loads:
// - "customValues": the custom-value store as two parallel lists, "keys" (names, in the store's
//   order) and "values" (integers). Loading builds a new store from the lists and hands it over whole.
// - "missions": the mission log in log order, as "ids" (the database id of each mission), "states"
//   (a running mission as not started unless it is an activity, which keeps running), "news" (the
//   new marks) and "selectedID" (the tracked mission's id, or "null").
class EventReceiver_Saving : public engine::Component {
public:
    EventReceiver_Saving();
    ~EventReceiver_Saving() override;

    // Designers' settings, read when the component wakes: raising one saves that one chunk.
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _saveCustomValuesEvent;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _saveMissionsEvent;

    // Chunk handlers (the save system raises the chunk's events).
    void CustomValuesChunkSaved();   // store -> "keys" and "values"
    void CustomValuesChunkLoaded();  // "keys" and "values" -> a new store; sets hasLoadedSaveData
    void MissionsChunkSaved();       // log -> "ids", "states", "news", "selectedID"
    void MissionsChunkLoaded();      // the lists -> a new log and the selection

    // Saves: the missions chunk, then the custom values (a mission was given or completed).
    void AutoSave();
    void MissionGiveReceived(MissionData*) { AutoSave(); }
    void MissionCompleteReceived(MissionData*) { AutoSave(); }
    void ReceiveSaveCustomValues(const Corvo::Common::GameEvents::GameEventInfo&);
    void ReceiveSaveMissions(const Corvo::Common::GameEvents::GameEventInfo&);

    // Queries
    SaveChunk* customValuesSaveChunk() const { return _customValuesSaveChunk.get(); }
    SaveChunk* missionsSaveChunk() const { return _missionsSaveChunk.get(); }
    // Cleared when a receiver is created, set once it has restored the custom values; the world-scene
    // change waits for it.
    static bool hasLoadedSaveData() { return state->_hasLoadedSaveData; }

private:
    void Awake() override;      // makes and registers the chunks, listens to the save events
    void Start() override;      // listens to the mission log
    void OnDestroy() override;  // disposes the chunks

    std::unique_ptr<SaveChunk> _customValuesSaveChunk;  // identifier "customValues"
    std::unique_ptr<SaveChunk> _missionsSaveChunk;      // identifier "missions"
    struct State {
        bool _hasLoadedSaveData = false;
    };
    static engine::ManagerState<State> state;
};
