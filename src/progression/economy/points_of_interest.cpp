/*
 * Keeps the list of places on the map, each with a kind, an id, a progress state and a map marker.
 * UpdatePointsOfInterest feeds the places on the owned treasure maps to AddOrUpdatePOI, which
 * refreshes the point of that asset or builds a new one. Building a point reads its state from the
 * progress managers and registers its marker, so both adding and loading must look for an existing
 * point first. The list is saved as three parallel arrays, and ChunkLoaded turns each stored id
 * back into its asset before it rebuilds the point.
 */
#include "progression/economy/points_of_interest.h"

#include <algorithm>

#include <fmt/format.h>

#include "combat/camps/enemy_camp_saving.h"
#include "combat/camps/void_camp_data.h"
#include "combat/camps/void_camp_database.h"
#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "progression/economy/collectable_saving.h"
#include "progression/economy/record_data.h"
#include "progression/economy/record_database.h"
#include "progression/economy/records.h"
#include "progression/economy/stat_orb_data.h"
#include "progression/economy/stat_orb_database.h"
#include "progression/economy/treasure_maps.h"
#include "progression/economy/trinket_data.h"
#include "progression/economy/trinket_database.h"
#include "progression/economy/trinkets.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "story/activities/thrum.h"
#include "story/activities/thrum_door_data.h"
#include "story/activities/thrum_door_database.h"
#include "ui/menus/map_marker.h"

engine::ManagerState<PointsOfInterest::State> PointsOfInterest::state;

namespace {
constexpr float kMarkerSize = 32;  // map pixels

const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "PointsOfInterest.Initialize",
                                &PointsOfInterest::Initialize);

// Copies the stored values out, and gives an empty vector for a null array, so the caller needs no
// null check of its own.
template <class Array>
auto Values(const std::shared_ptr<Array>& array) {
    return array ? array->values : decltype(array->values){};
}
}  // namespace

// ---- One point ----------------------------------------------------------------------------------

PointOfInterest::PointOfInterest(engine::DataAsset* newPoiDataObject) : poiDataObject(newPoiDataObject) {
    // The kinds are tested in this order, each taking the asset's id as uniqueID.
    if (auto* camp = dynamic_cast<VoidCampData*>(newPoiDataObject)) {
        poiType = PointOfInterestType::VoidCamp;
        uniqueID = camp->id;
        recognised = true;
    } else if (auto* record = dynamic_cast<RecordData*>(newPoiDataObject)) {
        poiType = PointOfInterestType::Record;
        uniqueID = record->id;
        recognised = true;
    } else if (auto* trinket = dynamic_cast<TrinketData*>(newPoiDataObject)) {
        poiType = PointOfInterestType::Trinket;
        uniqueID = trinket->id;
        recognised = true;
    } else if (auto* orb = dynamic_cast<StatOrbData*>(newPoiDataObject)) {
        poiType = PointOfInterestType::StatOrb;
        uniqueID = orb->id;
        recognised = true;
    } else if (auto* door = dynamic_cast<ThrumDoorData*>(newPoiDataObject)) {
        poiType = PointOfInterestType::ThrumDoor;
        uniqueID = door->id;
        recognised = true;
    }
    // The kind and id have to be set by now, since GatherState asks for progress with them. Both
    // calls return at once unless recognised is set, so a point that AddOrUpdatePOI goes on to
    // reject has registered no marker.
    GatherState();
    UpdateMapMarker();
}

// Asks the manager of the point's kind for the current progress under uniqueID and overwrites
// poiState. A state put in by SetState on loading therefore lasts only until the next refresh
// through AddOrUpdatePOI.
void PointOfInterest::GatherState() {
    if (!recognised) return;
    switch (poiType) {
        case PointOfInterestType::VoidCamp:
            // Broken is asked before seen, so a crystal that is both counts as Complete.
            poiState = EnemyCampSaving::IsCrystalBroken(uniqueID) ? POIState::Complete
                       : EnemyCampSaving::IsCrystalSeen(uniqueID) ? POIState::Discovered
                                                                  : POIState::Undiscovered;
            break;
        // Finds are never Discovered: they are found or not.
        case PointOfInterestType::Record:
            poiState = Records::HasRecord(uniqueID) ? POIState::Complete : POIState::Undiscovered;
            break;
        case PointOfInterestType::Trinket:
            poiState = Trinkets::HasTrinket(uniqueID) ? POIState::Complete : POIState::Undiscovered;
            break;
        case PointOfInterestType::StatOrb:
            poiState = CollectableSaving::IsCollected(uniqueID) ? POIState::Complete : POIState::Undiscovered;
            break;
        case PointOfInterestType::ThrumDoor:
            // Tested from the furthest progress down, as for camps: a door both seen and complete
            // is Complete.
            poiState = Thrum::IsDoorComplete(uniqueID) ? POIState::Complete
                       : Thrum::IsDoorSeen(uniqueID)   ? POIState::Discovered
                                                       : POIState::Undiscovered;
            break;
        default:
            break;
    }
}

// The position is read from the asset, whose type is tested directly rather than through poiType.
// An asset of another type, or none at all, gives the origin.
engine::Vector3 PointOfInterest::GetWorldPosition() const {
    if (const auto* camp = dynamic_cast<const VoidCampData*>(poiDataObject.Get())) return camp->worldPosition;
    if (const auto* door = dynamic_cast<const ThrumDoorData*>(poiDataObject.Get()))
        return door->worldPosition;
    if (const auto* record = dynamic_cast<const RecordData*>(poiDataObject.Get()))
        return record->worldPosition;
    if (const auto* trinket = dynamic_cast<const TrinketData*>(poiDataObject.Get()))
        return trinket->worldPosition;
    if (const auto* orb = dynamic_cast<const StatOrbData*>(poiDataObject.Get())) return orb->worldPosition;
    return {0, 0, 0};
}

void PointOfInterest::UpdateMapMarker() {
    if (!recognised) return;
    // The first call makes the marker and later ones reuse it, so a point has at most one and its
    // position is read once.
    if (!_mapMarker) {
        _mapMarker = std::make_shared<MapMarker>();
        _mapMarker->useRotation = false;
        _mapMarker->rotation = 0;
        _mapMarker->spriteSize = kMarkerSize;
        _mapMarker->worldPosition = GetWorldPosition();
        // The point and the marker list share this object. The point has to keep its pointer,
        // because ChunkLoaded hands it to RemoveMapMarker to take the marker off the map.
        MapMarker::AddMapMarker(_mapMarker);
    }
    // Waits for PointOfInterestDatabase: the sprite becomes GetCurrentSprite(), the picture of this
    // kind for the point's state; until then the marker has no picture.
    _mapMarker->sprite = {};
}

// ---- The list -----------------------------------------------------------------------------------

void PointsOfInterest::Initialize() {
    State& s = *state;
    // The chunk, its listeners and its registration with Saving are made together and only while
    // there is no chunk yet.
    if (!s._saveChunk) {
        s._saveChunk = std::make_unique<SaveChunk>(fileID);
        s._saveChunk->chunkSaveEvent().AddListener(&PointsOfInterest::ChunkSaved);
        s._saveChunk->chunkLoadEvent().AddListener(&PointsOfInterest::ChunkLoaded);
        Saving::AddSaveChunk(*s._saveChunk);
    }
    Quitting::quitToMenuEvent().AddListener(&PointsOfInterest::QuitReceived);
}

// Compares assets by address, not by id. The result points into the list, so it must not be kept
// across a change to the list.
const PointOfInterest* PointsOfInterest::Find(const engine::DataAsset* poiDataObject) {
    for (const PointOfInterest& point : state->_points)
        if (point.poiDataObject.Get() == poiDataObject) return &point;
    return nullptr;
}

void PointsOfInterest::AddOrUpdatePOI(engine::DataAsset* poiDataObject) {
    if (!poiDataObject) {
        engine::Log::Error("PointsOfInterest: a place without data was given; no point is added.");
        return;
    }
    // An asset already listed is refreshed in place: its state is read again and its marker
    // reused, and the list does not grow.
    for (PointOfInterest& point : state->_points) {
        if (point.poiDataObject.Get() != poiDataObject) continue;
        point.GatherState();
        point.UpdateMapMarker();
        return;
    }
    // The constructor already gathers the state and registers the marker. Building the point
    // before the search above would put a second marker on a place that is already listed.
    PointOfInterest point(poiDataObject);
    if (!point.recognised) {
        engine::Log::Error("PointsOfInterest: \"{}\" is not a place the map knows; no point is added.",
                           poiDataObject->name());
        return;
    }
    state->_points.push_back(std::move(point));
}

// A place shown on two owned maps still becomes one point, because the second call finds the first
// one's entry. Points are only added or refreshed here, never removed.
void PointsOfInterest::UpdatePointsOfInterest() {
    for (const engine::Ref<ItemData_TreasureMap>& map : TreasureMaps::ownedTreasureMaps()) {
        // Empty references are passed over quietly here, for maps and places alike; AddOrUpdatePOI
        // would log an error for a null place.
        if (!map) continue;
        for (const engine::Ref<engine::DataAsset>& place : map->_pointsOfInterest)
            if (place) AddOrUpdatePOI(place.Get());
    }
}

void PointsOfInterest::SavePointsOfInterest() {
    if (state->_saveChunk) Saving::SaveChunk(*state->_saveChunk);
}

// Index i of the three arrays describes one point. Kind and state are stored as the numbers of
// their enum values, so renumbering PointOfInterestType or POIState would change the meaning of
// existing saves.
void PointsOfInterest::ChunkSaved() {
    if (!state->_saveChunk) return;
    std::vector<int32_t> types;
    std::vector<std::string> ids;
    std::vector<int32_t> states;
    for (const PointOfInterest& point : state->_points) {
        types.push_back(static_cast<int32_t>(point.poiType));
        ids.push_back(point.uniqueID);
        states.push_back(static_cast<int32_t>(point.poiState));
    }
    SaveChunk::SavableValues& values = state->_saveChunk->savableValues();
    values.SetIntArray("poiTypes", std::move(types));
    values.SetStringArray("poiIDs", std::move(ids));
    values.SetIntArray("poiStates", std::move(states));
}

// Rebuilds the list from the chunk in stored order. Each entry must resolve to an asset, since
// position and marker come from the asset and not from the save.
void PointsOfInterest::ChunkLoaded() {
    if (!state->_saveChunk) return;
    // The points read back replace these, markers and all: a marker left behind would draw its place
    // twice once the loaded point has made its own.
    for (const PointOfInterest& point : state->_points) MapMarker::RemoveMapMarker(point.mapMarker());
    // The list is emptied before the arrays are checked, so a chunk that lacks one of them leaves
    // no points rather than those from before the load.
    state->_points.clear();
    const SaveChunk::SavableValues& values = state->_saveChunk->savableValues();
    const LoadedValues loaded(*state->_saveChunk);
    constexpr const char* kNone = "no point is read back";
    if (!loaded.Require(values.HasIntArray("poiTypes"), "poiTypes", kNone) ||
        !loaded.Require(values.HasStringArray("poiIDs"), "poiIDs", kNone) ||
        !loaded.Require(values.HasIntArray("poiStates"), "poiStates", kNone))
        return;
    const std::vector<int32_t> types = Values(values.GetIntArray("poiTypes"));
    const std::vector<std::string> ids = Values(values.GetStringArray("poiIDs"));
    const std::vector<int32_t> states = Values(values.GetIntArray("poiStates"));
    // This single count bounds the reads from all three vectors in the loop, so it must not exceed
    // the shortest.
    const size_t count =
        loaded.Paired({{"poiIDs", ids.size()}, {"poiTypes", types.size()}, {"poiStates", states.size()}});
    for (size_t i = 0; i < count; ++i) {
        const std::string entry = fmt::format("poiIDs[{}]", i);
        engine::DataAsset* place = nullptr;
        // The stored kind decides which database the id is looked up in. A number that matches no
        // kind leaves place null, and so does a camp or door database that has no instance; the
        // entry is then dropped with the warning below.
        if (types[i] == static_cast<int32_t>(PointOfInterestType::VoidCamp)) {
            if (const VoidCampDatabase* camps = VoidCampDatabase::instance())
                place = camps->GetVoidCampFromID(ids[i]);
        } else if (types[i] == static_cast<int32_t>(PointOfInterestType::ThrumDoor)) {
            if (const ThrumDoorDatabase* doors = ThrumDoorDatabase::instance())
                place = doors->GetThrumDoorFromID(ids[i]);
        } else if (types[i] == static_cast<int32_t>(PointOfInterestType::Record)) {
            place = RecordDatabase::GetRecordFromID(ids[i]);
        } else if (types[i] == static_cast<int32_t>(PointOfInterestType::Trinket)) {
            place = TrinketDatabase::GetTrinketFromID(ids[i]);
        } else if (types[i] == static_cast<int32_t>(PointOfInterestType::StatOrb)) {
            place = StatOrbDatabase::GetStatOrbFromID(ids[i]);
        }
        if (!place) {
            loaded.Warn(entry,
                        fmt::format("(\"{}\" of kind {}) names no known place", LoadedValues::Shown(ids[i]),
                                    types[i]),
                        "it is left off the map");
            continue;
        }
        // This has to be tested before the point is built: the constructor registers a marker, and
        // a repeat noticed only afterwards would leave an extra one on the map.
        if (Find(place)) {
            loaded.Warn(entry, fmt::format("(\"{}\") repeats an earlier point", ids[i]), "the first is kept");
            continue;
        }
        // The constructor first gives the point the state of the current progress. A valid saved
        // number then replaces it, and an invalid one leaves it in place.
        PointOfInterest point(place);
        const int32_t saved = states[i];
        // Accepts the numbers from 0 up to that of Complete, so Complete must stay the highest
        // value of POIState; a state added above it would be turned away on loading.
        if (saved < 0 || saved > static_cast<int32_t>(PointOfInterest::POIState::Complete))
            loaded.Warn(entry, fmt::format("(\"{}\") has the state {}, which is none", ids[i], saved),
                        "it keeps the state its progress gives");
        else
            point.SetState(static_cast<PointOfInterest::POIState>(saved));
        point.UpdateMapMarker();  // the marker shows the saved state
        state->_points.push_back(std::move(point));
    }
}

void PointsOfInterest::QuitReceived() {
    state->_points.clear();
}
