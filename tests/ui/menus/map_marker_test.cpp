/*
 * Exercises the shared set of map markers through its static methods. Tests put markers in with
 * AddMapMarker, take them out by raw pointer with RemoveMapMarker, and read the set back through
 * allMapMarkers, whose order is the order of adding. Initialize runs before each test here, ahead
 * of any marker.
 */
#include "ui/menus/map_marker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/flow/quitting.h"
#include "support/runtime_fixture.h"

namespace {

class MapMarkerTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override { MapMarker::Initialize(); }
};

TEST_F(MapMarkerTest, AMarkerIsDrawnOnceUntilRemovedAndAgainAfterAddingBack) {
    auto mission = std::make_shared<MapMarker>();
    auto waypoint = std::make_shared<MapMarker>();
    MapMarker::AddMapMarker(mission);
    MapMarker::AddMapMarker(waypoint);
    MapMarker::AddMapMarker(mission);  // already drawn
    MapMarker::AddMapMarker(nullptr);
    EXPECT_EQ(MapMarker::allMapMarkers(), (std::vector<std::shared_ptr<MapMarker>>{mission, waypoint}));
    mission->worldPosition = {4, 0, 9};  // the holder moves it in place
    EXPECT_FLOAT_EQ(MapMarker::allMapMarkers().front()->worldPosition.z, 9);

    MapMarker::RemoveMapMarker(mission.get());
    MapMarker::RemoveMapMarker(mission.get());  // no longer drawn
    EXPECT_EQ(MapMarker::allMapMarkers(), (std::vector<std::shared_ptr<MapMarker>>{waypoint}));
    // Adding back appends: mission had been first, and now stands behind waypoint.
    MapMarker::AddMapMarker(mission);
    EXPECT_EQ(MapMarker::allMapMarkers(), (std::vector<std::shared_ptr<MapMarker>>{waypoint, mission}));
}

TEST_F(MapMarkerTest, AMarkerItsHolderDroppedStaysSafeToDraw) {
    auto marker = std::make_shared<MapMarker>();
    marker->spriteSize = 50;
    MapMarker::AddMapMarker(marker);
    // The test gives up its own reference here, so the marker read back below lives on only
    // because the set shares its ownership.
    marker.reset();
    ASSERT_EQ(MapMarker::allMapMarkers().size(), 1u);
    EXPECT_FLOAT_EQ(MapMarker::allMapMarkers().front()->spriteSize, 50);
}

TEST_F(MapMarkerTest, TheReturnToTheMainMenuEmptiesTheSet) {
    MapMarker::AddMapMarker(std::make_shared<MapMarker>());
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_TRUE(MapMarker::allMapMarkers().empty());
}

}  // namespace
