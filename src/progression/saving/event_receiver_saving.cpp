/*
 * Keeps the story's custom values and the mission log in two save chunks. Awake creates both,
 * attaches their listeners and registers them with Saving; after that AutoSave or one of two
 * optional game events asks for a save. A save turns the live store into parallel lists, where
 * index i in each list belongs to the same entry. A load checks those lists, builds a fresh store
 * beside the live one and then replaces the live one whole, so nothing of the previous game is
 * mixed in.
 */
#include "progression/saving/event_receiver_saving.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "story/missions/mission_database.h"
#include "story/missions/missions.h"

engine::ManagerState<EventReceiver_Saving::State> EventReceiver_Saving::state;

EventReceiver_Saving::EventReceiver_Saving() = default;
EventReceiver_Saving::~EventReceiver_Saving() = default;

void EventReceiver_Saving::Awake() {
    // Of the two loaders below only the custom values' sets this again, so the flag says nothing
    // about the missions chunk.
    state->_hasLoadedSaveData = false;
    _customValuesSaveChunk = std::make_unique<SaveChunk>("customValues");
    _customValuesSaveChunk->chunkSaveEvent().AddListener(this, &EventReceiver_Saving::CustomValuesChunkSaved);
    _customValuesSaveChunk->chunkLoadEvent().AddListener(this,
                                                         &EventReceiver_Saving::CustomValuesChunkLoaded);
    Saving::AddSaveChunk(*_customValuesSaveChunk);
    _missionsSaveChunk = std::make_unique<SaveChunk>("missions");
    _missionsSaveChunk->chunkSaveEvent().AddListener(this, &EventReceiver_Saving::MissionsChunkSaved);
    _missionsSaveChunk->chunkLoadEvent().AddListener(this, &EventReceiver_Saving::MissionsChunkLoaded);
    Saving::AddSaveChunk(*_missionsSaveChunk);
    using Corvo::Common::GameEvents::GameEventManager;
    if (_saveCustomValuesEvent.Get())
        GameEventManager::AddListener(_saveCustomValuesEvent.Get(), this,
                                      &EventReceiver_Saving::ReceiveSaveCustomValues);
    if (_saveMissionsEvent.Get())
        GameEventManager::AddListener(_saveMissionsEvent.Get(), this,
                                      &EventReceiver_Saving::ReceiveSaveMissions);
}

void EventReceiver_Saving::Start() {
    Missions::missionGiveEvent().AddListener(this, &EventReceiver_Saving::MissionGiveReceived);
    Missions::missionCompleteEvent().AddListener(this, &EventReceiver_Saving::MissionCompleteReceived);
}

void EventReceiver_Saving::OnDestroy() {
    if (_customValuesSaveChunk) _customValuesSaveChunk->Dispose();
    if (_missionsSaveChunk) _missionsSaveChunk->Dispose();
}

// ---- Saves ---------------------------------------------------------------------------------------

void EventReceiver_Saving::AutoSave() {
    // Both chunks are dereferenced untested here and in the two receivers below, so Awake must
    // have run. The receivers are only attached at its end, after the chunks exist.
    Saving::SaveChunk(*_missionsSaveChunk);
    Saving::SaveChunk(*_customValuesSaveChunk);
}

void EventReceiver_Saving::ReceiveSaveCustomValues(const Corvo::Common::GameEvents::GameEventInfo&) {
    Saving::SaveChunk(*_customValuesSaveChunk);
}

void EventReceiver_Saving::ReceiveSaveMissions(const Corvo::Common::GameEvents::GameEventInfo&) {
    Saving::SaveChunk(*_missionsSaveChunk);
}

// ---- The "customValues" chunk --------------------------------------------------------------------

void EventReceiver_Saving::CustomValuesChunkSaved() {
    const CustomValueMap& store = CustomValues::values();
    std::vector<std::string> keys;
    std::vector<int32_t> values;
    keys.reserve(store.size());
    values.reserve(store.size());
    // One pass fills both lists, which keeps them aligned: a store with gate = 1 and key = 3 gives
    // the keys "gate", "key" and the values 1, 3, in the store's order.
    for (const auto& [name, value] : store) {
        keys.push_back(name);
        values.push_back(value);
    }
    SaveChunk::SavableValues& record = _customValuesSaveChunk->savableValues();
    record.SetStringArray("keys", std::move(keys));
    record.SetIntArray("values", std::move(values));
}

void EventReceiver_Saving::CustomValuesChunkLoaded() {
    const SaveChunk::SavableValues& record = _customValuesSaveChunk->savableValues();
    const LoadedValues loaded(*_customValuesSaveChunk);
    CustomValueMap restored;
    // Both lists or nothing: the store is replaced whole either way, so a damaged chunk starts the
    // story's values afresh rather than mixing them with the last game's.
    if (loaded.Require(record.HasStringArray("keys"), "keys", "every custom value starts unset") &&
        loaded.Require(record.HasIntArray("values"), "values", "every custom value starts unset")) {
        // Held, not just dereferenced: a list read is the stored wrapper, shared with the record.
        const std::shared_ptr<SaveChunk::StringArray> keyList = record.GetStringArray("keys");
        const std::shared_ptr<SaveChunk::IntArray> valueList = record.GetIntArray("values");
        const std::vector<std::string>& keys = keyList->values;
        const std::vector<int32_t>& values = valueList->values;
        // The loop indexes both lists up to this count, so it must not exceed the shorter of them.
        const size_t pairs = loaded.Paired({{"keys", keys.size()}, {"values", values.size()}});
        restored.Reserve(pairs);
        for (size_t i = 0; i < pairs; ++i) {
            // For keys a, b, a with values 1, 2, 9 the third pair is warned about and a stays 1.
            // The pointer is read before anything else is added to the map.
            if (const int32_t* first = restored.Find(keys[i])) {
                loaded.Warn(fmt::format("keys[{}]", i),
                            fmt::format("repeats \"{}\" (= {})", LoadedValues::Shown(keys[i]), values[i]),
                            fmt::format("the first, {}, is kept", *first));
                continue;
            }
            restored.Set(keys[i], values[i]);
        }
    }
    CustomValues::ReplaceAllValues(std::move(restored));
    // Set even when the lists were refused and the store is now empty, so that code waiting on the
    // flag is not held up by a damaged chunk.
    state->_hasLoadedSaveData = true;
}

// ---- The "missions" chunk ------------------------------------------------------------------------

void EventReceiver_Saving::MissionsChunkSaved() {
    using MissionState = Missions::MissionState;
    std::vector<std::string> ids;
    std::vector<int32_t> states;
    std::vector<bool> news;
    const std::vector<Missions::MissionLogEntry>& log = Missions::missionLog();
    ids.reserve(log.size());
    states.reserve(log.size());
    news.reserve(log.size());
    for (const Missions::MissionLogEntry& entry : log) {
        const MissionData* mission = entry.missionData.Get();
        // A null mission has to come back with an empty id, because the code further down reads
        // its type without a test. Skipping the entry before the first push_back keeps the three
        // lists aligned.
        std::string id = MissionDatabase::GetMissionID(mission);
        if (id.empty()) {
            // It could never be read back: the loader drops ids that name no mission.
            engine::Log::Warning(
                "EventReceiver_Saving: mission \"{}\" is not in the mission database; its log entry is not "
                "saved.",
                mission ? mission->name() : std::string("none"));
            continue;
        }
        // A copy, so the change to NotStarted reaches the save while the running log keeps
        // InProgress.
        MissionState stored = entry.missionState;
        // A running mission is continued from its start, except an activity, which keeps running.
        if (stored == MissionState::InProgress && mission->missionType != MissionType::Passive)
            stored = MissionState::NotStarted;
        ids.push_back(std::move(id));
        // The enum's numbers are the stored format and the loader accepts 0 to 2, so reordering
        // MissionState would change what older saves mean.
        states.push_back(static_cast<int32_t>(stored));
        news.push_back(entry.isNew);
    }
    SaveChunk::SavableValues& record = _missionsSaveChunk->savableValues();
    record.SetStringArray("ids", std::move(ids));
    record.SetIntArray("states", std::move(states));
    record.SetBoolArray("news", std::move(news));
    const MissionData* selected = Missions::selectedMission();
    const std::string selectedID = selected ? MissionDatabase::GetMissionID(selected) : std::string();
    // No selection and a selection outside the database both become the word "null", which the
    // loader takes as a deliberate none, whereas a missing key earns a warning.
    record.SetString("selectedID", selectedID.empty() ? std::string("null") : selectedID);
}

void EventReceiver_Saving::MissionsChunkLoaded() {
    using MissionState = Missions::MissionState;
    const SaveChunk::SavableValues& record = _missionsSaveChunk->savableValues();
    const LoadedValues loaded(*_missionsSaveChunk);
    const char* kEmptyLog = "the mission log starts empty";
    // The && chain stops at the first absent list, so one warning is given even if all three are
    // missing.
    const bool complete = loaded.Require(record.HasStringArray("ids"), "ids", kEmptyLog) &&
                          loaded.Require(record.HasIntArray("states"), "states", kEmptyLog) &&
                          loaded.Require(record.HasBoolArray("news"), "news", kEmptyLog);
    // All three are read and dereferenced even when one is absent, which relies on the getters
    // returning an object in that case. The count of 0 then keeps the loop from indexing them.
    const std::shared_ptr<SaveChunk::StringArray> idList = record.GetStringArray("ids");
    const std::shared_ptr<SaveChunk::IntArray> stateList = record.GetIntArray("states");
    const std::shared_ptr<SaveChunk::BoolArray> newList = record.GetBoolArray("news");
    const std::vector<std::string>& ids = idList->values;
    const std::vector<int32_t>& states = stateList->values;
    const std::vector<bool>& news = newList->values;
    const size_t count =
        complete ? loaded.Paired({{"ids", ids.size()}, {"states", states.size()}, {"news", news.size()}}) : 0;
    std::vector<Missions::MissionLogEntry> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string entry = fmt::format("ids[{}]", i);
        MissionData* mission = MissionDatabase::FindMissionByID(ids[i]);
        if (!mission) {
            loaded.Warn(entry,
                        fmt::format("names \"{}\", no mission of the database", LoadedValues::Shown(ids[i])),
                        fmt::format("its entry (state {}) is dropped", states[i]));
            continue;
        }
        // Checked before the cast below, which would otherwise produce a MissionState with no
        // name: a stored 3 or -1 drops the entry.
        if (states[i] < static_cast<int32_t>(MissionState::NotStarted) ||
            states[i] > static_cast<int32_t>(MissionState::Complete)) {
            loaded.Warn(entry,
                        fmt::format("(\"{}\") is saved with the state {}, which is none of 0, 1 and 2",
                                    ids[i], states[i]),
                        "its entry is dropped");
            continue;
        }
        // Only entries that were accepted count as a first. With m1 stored twice, in the states 7
        // and 2, the first is dropped for its state and the second is kept.
        if (std::any_of(entries.begin(), entries.end(),
                        [mission](const auto& e) { return e.missionData.Get() == mission; })) {
            loaded.Warn(entry, fmt::format("repeats the mission \"{}\" (state {})", ids[i], states[i]),
                        "its first entry is kept");
            continue;
        }
        Missions::MissionLogEntry restored;
        restored.missionData = mission;
        restored.missionState = static_cast<MissionState>(states[i]);
        restored.isNew = news[i];
        entries.push_back(std::move(restored));
    }
    // Reached with an empty list too, so a refused chunk leaves an empty log and not the previous
    // game's. The selection is set only after the new log is in place.
    Missions::ClearMissions();
    Missions::ReplaceAllMissions(std::move(entries));
    if (loaded.Require(record.HasString("selectedID"), "selectedID", "no mission is tracked")) {
        const std::string selectedID = record.GetString("selectedID");
        MissionData* selected = selectedID == "null" ? nullptr : MissionDatabase::FindMissionByID(selectedID);
        // Nothing is deselected here for "null" or an unknown id; having no tracked mission then
        // rests on the log having been cleared above.
        if (selected)
            Missions::SetSelectedMission(selected);
        else if (selectedID != "null")
            loaded.Warn(
                "selectedID",
                fmt::format("names \"{}\", no mission of the database", LoadedValues::Shown(selectedID)),
                "no mission is tracked");
    }
    // The restored missions show their markers now, not at the log's next change.
    Missions::UpdateMapMarker();
}
