/*
 * Checks the payload that travels with a game event, a set of named values kept apart by kind.
 * Reading a name that is absent is normal and silent, whereas storing a name twice or reading an
 * object as the wrong type logs an error. Objects are held in a way that notices their
 * destruction, so a read after it gives null.
 */
#include "foundation/gameevents/game_event_info.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "progression/economy/item_data.h"
#include "progression/economy/stat_orb_data.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using engine::LogLevel;

class GameEventInfoTest : public veyran::testing::RuntimeTest {};

TEST_F(GameEventInfoTest, MissingNamesReadAsTheNeutralValueOfTheirKind) {
    GameEventInfo info;
    // Only the int "Count" exists, so each read below of another kind or another spelling must
    // come back empty, false or zero, and the log must stay clear.
    info.PutInt("Count", 3);
    EXPECT_FALSE(info.GetBool("Count"));  // kinds are separate name spaces
    EXPECT_EQ(info.GetInt("count"), 0);   // names are case-sensitive
    EXPECT_EQ(info.GetFloat("Count"), 0.0f);
    EXPECT_EQ(info.GetString("Count"), "");
    EXPECT_EQ(info.GetObject("Count"), nullptr);
    EXPECT_EQ(info.GetObject<ItemData>("Count"), nullptr);
    EXPECT_EQ(info.GetFMODEvent("Count"), "");
    EXPECT_EQ(info.GetInt("Count"), 3);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GameEventInfoTest, PutOfAPresentNameIsRefusedWithAnErrorAndKeepsTheFirstValue) {
    GameEventInfo info;
    EXPECT_TRUE(info.PutString("Title", "first"));
    EXPECT_TRUE(info.PutFMODEvent("Title", "event:/UI/Open"));  // another kind: no conflict
    // A put never overwrites: it returns false, logs an error and leaves "first" in place.
    EXPECT_FALSE(info.PutString("Title", "second"));
    EXPECT_EQ(info.GetString("Title"), "first");
    EXPECT_EQ(info.strings().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already holds a string value named \"Title\""));
}

TEST_F(GameEventInfoTest, TypedObjectReadGivesNoneOnceTheObjectIsDestroyedThoughTheNameIsPresent) {
    engine::GameObject* object = engine::GameObject::Create("Door");
    GameEventInfo info;
    info.PutObject("Door", object);
    EXPECT_EQ(info.GetObject<engine::GameObject>("Door"), object);
    // The name stays in the payload after this, so HasObject alone does not promise a usable
    // object. Readers must test the returned pointer.
    engine::DestroyImmediate(object);
    EXPECT_TRUE(info.HasObject("Door"));
    EXPECT_EQ(info.GetObject<engine::GameObject>("Door"), nullptr);
    EXPECT_EQ(info.GetObject("Door"), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GameEventInfoTest, TypedObjectReadOfAnotherTypeLogsAnErrorAndGivesNone) {
    auto* orb = engine::Assets::Create<StatOrbData>("PowerOrb");
    GameEventInfo info;
    // Stored under "Item" but of another type. The typed read checks the real type and gives null
    // instead of a wrongly cast pointer, and the object can still be read as what it is.
    info.PutObject("Item", orb);
    EXPECT_EQ(info.GetObject<ItemData>("Item"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Item\" (PowerOrb, a StatOrbData) is not of type ItemData"));
    EXPECT_EQ(info.GetObject<StatOrbData>("Item"), orb);
}

}  // namespace
