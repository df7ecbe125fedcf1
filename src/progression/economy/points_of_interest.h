#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/data_asset.h"

class MapMarker;
class SaveChunk;

enum class PointOfInterestType : int32_t {
    VoidCamp = 0,
    Record = 1,
    Trinket = 2,
    StatOrb = 3,
    ThrumDoor = 4
};

// One place on the pause menu's map and how far the player has got with it. Its state is read from
// whoever owns that kind of progress; an enemy camp is complete once its crystal is broken and
// discovered once its camp has spawned; a record, trinket or stat orb is complete once owned or
// collected. A recognised point shows on the map through its own marker,
// made on its first UpdateMapMarker and placed once, at the place's world position.
class PointOfInterest {
public:
    enum class POIState : int32_t { Undiscovered = 0, Discovered = 1, Complete = 2 };

    // Recognises the kind, then GatherState and UpdateMapMarker.
    explicit PointOfInterest(engine::DataAsset* newPoiDataObject);

    void GatherState();
    void SetState(POIState newState) { poiState = newState; }
    engine::Vector3 GetWorldPosition() const;  // the place's own, world space
    // The first time: makes the marker (no rotation, 32 map pixels, at GetWorldPosition) and adds it
    // to the drawn markers. Every time: the marker's sprite follows the state. Not for an
    // unrecognised place.
    void UpdateMapMarker();
    const MapMarker* mapMarker() const { return _mapMarker.get(); }
    // Waits for PointOfInterestDatabase: GetCurrentSprite, the database entry of the point's kind
    // and its undiscovered, discovered or completed sprite by state (none without an entry).

    PointOfInterestType poiType = PointOfInterestType::VoidCamp;
    engine::Ref<engine::DataAsset> poiDataObject;
    POIState poiState = POIState::Undiscovered;
    std::string uniqueID;     // the asset's id
    bool recognised = false;  // the asset is of a kind the map knows

private:
    std::shared_ptr<MapMarker> _mapMarker;  // shared with the drawn markers
};

// The points the map shows, in the order they were added, kept in the save chunk "poi". A load
// replaces the points and their markers.
class PointsOfInterest {
public:
    static constexpr const char* fileID = "poi";

    // Start-up hook (after the first scene has loaded): makes and registers the chunk and listens to
    // the return to the main menu.
    static void Initialize();

    // Refreshes the point of that place (same asset), or adds one. Saves nothing.
    static void AddOrUpdatePOI(engine::DataAsset* poiDataObject);
    static void SavePointsOfInterest();  // the "poi" chunk, now
    // Called by the map page each time it starts: every place of every owned treasure map, in order
    // of ownership, through AddOrUpdatePOI.
    static void UpdatePointsOfInterest();

    // ---- Answers ----------------------------------------------------------------------------------
    static void ChunkSaved();
    static void ChunkLoaded();  // the saved points, each with its saved state
    static void QuitReceived();

    // ---- Queries ----------------------------------------------------------------------------------
    static const std::vector<PointOfInterest>& currentPointsOfInterest() { return state->_points; }
    static const PointOfInterest* Find(const engine::DataAsset* poiDataObject);
    static SaveChunk* saveChunk() { return state->_saveChunk.get(); }

private:
    struct State {
        std::vector<PointOfInterest> _points;
        std::unique_ptr<SaveChunk> _saveChunk;
    };
    static engine::ManagerState<State> state;
};
