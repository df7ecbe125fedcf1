#include "progression/saving/event_receiver_saving.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "story/missions/mission_database.h"
#include "story/missions/missions.h"

engine::ManagerState<EventReceiver_Saving::State> EventReceiver_Saving::state;

EventReceiver_Saving::EventReceiver_Saving() = default;
EventReceiver_Saving::~EventReceiver_Saving() = default;

void EventReceiver_Saving::Awake() {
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
    // Held, not just dereferenced: an absent list comes back as a fresh wrapper owned by no one else.
    const std::shared_ptr<SaveChunk::StringArray> keyList = record.GetStringArray("keys");
    const std::shared_ptr<SaveChunk::IntArray> valueList = record.GetIntArray("values");
    const std::vector<std::string>& keys = keyList->values;
    const std::vector<int32_t>& values = valueList->values;
    // The lists come from a file on disk: a damaged or edited one may pair badly. Pairs past the
    // shorter list have nothing to pair with and are dropped rather than read out of range.
    const size_t pairs = std::min(keys.size(), values.size());
    if (keys.size() != values.size())
        engine::Log::Warning(
            "EventReceiver_Saving: the \"customValues\" chunk holds {} keys and {} values; only the first {} "
            "pairs are restored.",
            keys.size(), values.size(), pairs);
    CustomValueMap restored;
    restored.Reserve(pairs);
    for (size_t i = 0; i < pairs; ++i) restored.Set(keys[i], values[i]);
    CustomValues::ReplaceAllValues(std::move(restored));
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
        std::string id = MissionDatabase::GetMissionID(mission);
        if (id.empty()) {
            // It could never be read back: the loader drops ids that name no mission.
            engine::Log::Warning(
                "EventReceiver_Saving: mission \"{}\" is not in the mission database; its log entry is not "
                "saved.",
                mission ? mission->name() : std::string("none"));
            continue;
        }
        MissionState stored = entry.missionState;
        // A running mission is continued from its start, except an activity, which keeps running.
        if (stored == MissionState::InProgress && mission->missionType != MissionType::Passive)
            stored = MissionState::NotStarted;
        ids.push_back(std::move(id));
        states.push_back(static_cast<int32_t>(stored));
        news.push_back(entry.isNew);
    }
    SaveChunk::SavableValues& record = _missionsSaveChunk->savableValues();
    record.SetStringArray("ids", std::move(ids));
    record.SetIntArray("states", std::move(states));
    record.SetBoolArray("news", std::move(news));
    const MissionData* selected = Missions::selectedMission();
    const std::string selectedID = selected ? MissionDatabase::GetMissionID(selected) : std::string();
    record.SetString("selectedID", selectedID.empty() ? std::string("null") : selectedID);
}

void EventReceiver_Saving::MissionsChunkLoaded() {
    using MissionState = Missions::MissionState;
    const SaveChunk::SavableValues& record = _missionsSaveChunk->savableValues();
    const std::shared_ptr<SaveChunk::StringArray> idList = record.GetStringArray("ids");
    const std::shared_ptr<SaveChunk::IntArray> stateList = record.GetIntArray("states");
    const std::shared_ptr<SaveChunk::BoolArray> newList = record.GetBoolArray("news");
    const std::vector<std::string>& ids = idList->values;
    const std::vector<int32_t>& states = stateList->values;
    const std::vector<bool>& news = newList->values;
    // A damaged or edited file may pair badly: entries past the shortest list have no state or mark.
    const size_t count = std::min({ids.size(), states.size(), news.size()});
    if (ids.size() != states.size() || ids.size() != news.size())
        engine::Log::Warning(
            "EventReceiver_Saving: the \"missions\" chunk holds {} ids, {} states and {} new marks; only the "
            "first {} "
            "entries are restored.",
            ids.size(), states.size(), news.size(), count);
    std::vector<Missions::MissionLogEntry> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        MissionData* mission = MissionDatabase::FindMissionByID(ids[i]);
        if (!mission) continue;
        if (states[i] < static_cast<int32_t>(MissionState::NotStarted) ||
            states[i] > static_cast<int32_t>(MissionState::Complete)) {
            engine::Log::Warning(
                "EventReceiver_Saving: mission \"{}\" is saved with the state {}, which is none of 0, 1 and "
                "2; its "
                "entry is dropped.",
                ids[i], states[i]);
            continue;
        }
        Missions::MissionLogEntry entry;
        entry.missionData = mission;
        entry.missionState = static_cast<MissionState>(states[i]);
        entry.isNew = news[i];
        entries.push_back(std::move(entry));
    }
    Missions::ClearMissions();
    Missions::ReplaceAllMissions(std::move(entries));
    const std::string selectedID = record.GetString("selectedID");
    if (MissionData* selected = selectedID == "null" ? nullptr : MissionDatabase::FindMissionByID(selectedID))
        Missions::SetSelectedMission(selected);
    // The restored missions show their markers now, not at the log's next change.
    Missions::UpdateMapMarker();
}
