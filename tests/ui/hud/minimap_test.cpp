#include "ui/hud/minimap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::EventRecorder;

class MinimapTest : public veyran::testing::RuntimeTest {};

TEST_F(MinimapTest, AddingAndRemovingRaiseTheUpdateOnlyWhenTheSetChanges) {
    EventRecorder updates(Minimap::markersUpdated());
    auto mission = std::make_shared<MinimapMarker>();
    mission->stickToEdge = true;
    auto camp = std::make_shared<MinimapMarker>();
    Minimap::AddMarker(mission);
    Minimap::AddMarker(camp);
    EXPECT_EQ(updates.count(), 2u);
    Minimap::AddMarker(mission);  // already shown
    Minimap::AddMarker(nullptr);
    EXPECT_EQ(updates.count(), 2u);
    EXPECT_EQ(Minimap::markers(), (std::vector<std::shared_ptr<MinimapMarker>>{mission, camp}));

    Minimap::RemoveMarker(mission.get());
    EXPECT_EQ(updates.count(), 3u);
    Minimap::RemoveMarker(mission.get());  // not shown any more
    Minimap::RemoveMarker(nullptr);
    EXPECT_EQ(updates.count(), 3u);
    EXPECT_EQ(Minimap::markers(), (std::vector<std::shared_ptr<MinimapMarker>>{camp}));
    Minimap::AddMarker(mission);
    EXPECT_EQ(updates.count(), 4u);
    EXPECT_EQ(Minimap::markers().back(), mission);
}

}  // namespace
