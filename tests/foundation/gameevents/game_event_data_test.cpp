/*
 * Checks how an event asset maps its declared object names and kinds to C++ types, and that
 * subscribing through the asset reaches the same handlers as subscribing through the bus.
 */
#include "foundation/gameevents/game_event_data.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "game_events_fixture.h"
#include "progression/economy/item_data.h"
#include "progression/economy/stat_orb_data.h"

namespace {

using Corvo::Common::GameEvents::SupportedObjectType;

class GameEventDataTest : public veyran::testing::GameEventsTest {};

TEST_F(GameEventDataTest, TypeFromEnumFollowsTheKindTable) {
    EXPECT_EQ(GameEventData::TypeFromEnum(SupportedObjectType::GameObject), &typeid(engine::GameObject));
    EXPECT_EQ(GameEventData::TypeFromEnum(SupportedObjectType::Item), &typeid(ItemData));
    EXPECT_EQ(GameEventData::TypeFromEnum(SupportedObjectType::StatOrb), &typeid(StatOrbData));
    // Numbers outside the table, above or below it, give no type instead of reading past its ends.
    EXPECT_EQ(GameEventData::TypeFromEnum(static_cast<SupportedObjectType>(12)), nullptr);
    EXPECT_EQ(GameEventData::TypeFromEnum(static_cast<SupportedObjectType>(-1)), nullptr);
}

TEST_F(GameEventDataTest, TypeFromIDGivesTheFirstDeclarationOfThatName) {
    GameEventData* event = MakeEvent("GainItem");
    // The same name is declared twice with different kinds. The first entry wins, and the
    // lower-case spelling below finds nothing.
    event->eventObjects = {{"Item", SupportedObjectType::Item}, {"Item", SupportedObjectType::StatOrb}};
    EXPECT_EQ(event->TypeFromID("Item"), &typeid(ItemData));
    EXPECT_EQ(event->TypeFromID("item"), nullptr);
}

TEST_F(GameEventDataTest, SubscribingThroughTheAssetIsTheSameAsThroughTheBus) {
    GameEventData* event = MakeEvent("Pause");
    int calls = 0;
    // One handler object is subscribed by both routes. A single call means the second subscription
    // was recognised as a repeat, so both routes share one list; separate lists would give 2.
    GameEventManager::Handler handler([&calls](const GameEventInfo&) { ++calls; });
    event->AddListener(handler);
    GameEventManager::AddListener(event, handler);
    GameEventManager::Invoke(event, nullptr);
    EXPECT_EQ(calls, 1);
}

}  // namespace
