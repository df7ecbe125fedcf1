/*
 * Checks how a point of interest and its map marker stay paired: adding a camp makes one marker, a
 * refresh keeps it, and loading the slot replaces it. The fixture puts two camps in a database on
 * top of a live save slot. Each test then drives PointsOfInterest and compares the marker held by
 * a point with the shared list in MapMarker. Markers are compared by address, which tells a kept
 * marker from a new one that looks the same.
 */
#include "progression/economy/points_of_interest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/camps/enemy_camp_saving.h"
#include "combat/camps/void_camp_data.h"
#include "combat/camps/void_camp_database.h"
#include "engine/scene/data_asset.h"
#include "progression/saving/save_system_fixture.h"
#include "ui/menus/map_marker.h"

namespace {

using POIState = PointOfInterest::POIState;

// The map's points of enemy camps and the markers that show them, on a live save slot.
class PointsOfInterestMarkerTest : public veyran::testing::SaveSystemTest {
protected:
    // The slot is active before the three systems are initialized. The camps go into the database
    // only, so a test starts with no points on the map.
    void SetUp() override {
        SaveSystemTest::SetUp();
        StartAndActivate();
        EnemyCampSaving::Initialize();
        PointsOfInterest::Initialize();
        MapMarker::Initialize();
        database = engine::Assets::Create<VoidCampDatabase>("VoidCampDatabase");
        forest = AddCamp("ForestCamp", "camp.forest", {10, 0, -40});
        city = AddCamp("CityCamp", "camp.city", {-5, 2, 120});
    }

    VoidCampData* AddCamp(const std::string& name, const std::string& id, engine::Vector3 where) {
        auto* data = engine::Assets::Create<VoidCampData>(name);
        data->id = id;
        data->worldPosition = where;
        database->databaseEntries.push_back({id, data});
        return data;
    }

    // Null both when the camp has no point and when its point has no marker; assert on the result
    // before reading through it.
    static const MapMarker* MarkerOf(const VoidCampData* camp) {
        const PointOfInterest* point = PointsOfInterest::Find(camp);
        return point ? point->mapMarker() : nullptr;
    }

    // Whether the drawn set holds exactly these markers, in this order.
    static std::vector<const MapMarker*> Drawn() {
        // Raw pointers in list order, so that one vector comparison checks count, identity and
        // order together.
        std::vector<const MapMarker*> drawn;
        for (const auto& marker : MapMarker::allMapMarkers()) drawn.push_back(marker.get());
        return drawn;
    }

    VoidCampDatabase* database = nullptr;
    VoidCampData* forest = nullptr;
    VoidCampData* city = nullptr;
};

TEST_F(PointsOfInterestMarkerTest, AnAddedPlaceShowsOneMarkerAtItsPlaceAndARefreshKeepsIt) {
    PointsOfInterest::AddOrUpdatePOI(forest);
    const MapMarker* marker = MarkerOf(forest);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(Drawn(), std::vector<const MapMarker*>{marker});
    EXPECT_EQ(marker->worldPosition, (engine::Vector3{10, 0, -40}));
    EXPECT_FALSE(marker->useRotation);
    EXPECT_EQ(marker->rotation, 0);
    EXPECT_EQ(marker->spriteSize, 32);
    EXPECT_FALSE(marker->sprite.Get());  // no picture database: a marker without a picture

    // A refresh of the same place gathers the new state and keeps its one marker, never placed again.
    EnemyCampSaving::RegisterSeenCrystal("camp.forest");
    // With the camp moved, a refresh that placed the marker again would show {0, 0, 0} below
    // instead of the {10, 0, -40} taken at the first add.
    forest->worldPosition = {0, 0, 0};
    PointsOfInterest::AddOrUpdatePOI(forest);
    ASSERT_EQ(PointsOfInterest::currentPointsOfInterest().size(), 1u);
    EXPECT_EQ(PointsOfInterest::Find(forest)->poiState, POIState::Discovered);
    EXPECT_EQ(MarkerOf(forest), marker);
    EXPECT_EQ(Drawn(), std::vector<const MapMarker*>{marker});
    EXPECT_EQ(marker->worldPosition, (engine::Vector3{10, 0, -40}));

    PointsOfInterest::AddOrUpdatePOI(city);
    // The city's marker comes second: the list keeps the order in which places were added.
    EXPECT_EQ(Drawn(), (std::vector<const MapMarker*>{marker, MarkerOf(city)}));
}

TEST_F(PointsOfInterestMarkerTest, APlaceTheMapDoesNotKnowGetsNoMarker) {
    auto* stranger = engine::Assets::Create<engine::DataAsset>("Stranger");
    PointsOfInterest::AddOrUpdatePOI(stranger);
    EXPECT_TRUE(PointsOfInterest::currentPointsOfInterest().empty());
    EXPECT_TRUE(MapMarker::allMapMarkers().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Stranger\" is not a place the map knows"), 1);
}

TEST_F(PointsOfInterestMarkerTest, ALoadReplacesEachPointsMarkerSoNoPlaceIsDrawnTwice) {
    PointsOfInterest::AddOrUpdatePOI(forest);
    PointsOfInterest::AddOrUpdatePOI(city);
    PointsOfInterest::SavePointsOfInterest();
    // Kept for its address only; the load replaces this marker, so it must not be read through
    // afterwards.
    const MapMarker* before = MarkerOf(forest);

    Saving::LoadActiveSlot();
    ASSERT_EQ(PointsOfInterest::currentPointsOfInterest().size(), 2u);
    const MapMarker* forestMarker = MarkerOf(forest);
    const MapMarker* cityMarker = MarkerOf(city);
    ASSERT_NE(forestMarker, nullptr);
    ASSERT_NE(cityMarker, nullptr);
    EXPECT_NE(forestMarker, before);  // the loaded point made its own
    // Had the load left the earlier markers in the list, there would be four entries here for two
    // places.
    EXPECT_EQ(Drawn(), (std::vector<const MapMarker*>{forestMarker, cityMarker}));
    EXPECT_EQ(cityMarker->worldPosition, (engine::Vector3{-5, 2, 120}));
}

}  // namespace
