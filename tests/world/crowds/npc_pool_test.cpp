/*
 * Checks the shared pool that makes one body per template, lends bodies out and takes them back.
 * Its functions are called on the class, without an instance, and read whichever NPCDatabase is
 * loaded, so templates must be listed before PopulatePool. A body moves between the pool list and
 * the world list, and the tests follow both counts.
 */
#include "world/crowds/npc_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/flow/quitting.h"
#include "support/runtime_fixture.h"
#include "world/crowds/npc_database.h"

namespace {

using engine::LogLevel;

// A database of `count` pedestrian templates, the pool listening to the return to the menu.
class NPCPoolTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        database = engine::Assets::Create<NPCDatabase>("NPCDatabase");
        NPCPool::Initialize();
    }
    void Templates(int count) {
        for (int i = 0; i < count; ++i)
            database->npcs.emplace_back(engine::Assets::Create<engine::Prefab>("Walker " + std::to_string(i),
                                                                               [](engine::GameObject&) {}));
    }

    NPCDatabase* database = nullptr;
};

TEST_F(NPCPoolTest, HoldsOneSwitchedOffCopyOfEachTemplateAndHandsThemOutAndBack) {
    Templates(2);
    // The list becomes Walker 0, null, Walker 1. The null is reported and skipped, and the
    // template after it still gets its body.
    database->npcs.insert(database->npcs.begin() + 1, nullptr);
    NPCPool::PopulatePool();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "empty template entry"));
    ASSERT_EQ(NPCPool::npcsInPool().size(), 2u);
    for (const auto& npc : NPCPool::npcsInPool()) EXPECT_FALSE(npc->activeSelf());

    engine::GameObject* first = NPCPool::GrabFromPool();
    engine::GameObject* second = NPCPool::GrabFromPool();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(NPCPool::GrabFromPool(), nullptr);  // the pool is empty
    EXPECT_EQ(NPCPool::npcsInWorld().size(), 2u);

    NPCPool::ReturnToPool(first);
    NPCPool::ReturnToPool(first);  // a second return does not put it in the pool twice
    NPCPool::ReturnToPool(nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(NPCPool::npcsInPool().size(), 1u);
    EXPECT_EQ(NPCPool::npcsInWorld().size(), 1u);
    // The second body is still out, so the pool can hold nothing but the first. The null that
    // follows proves it was in there once.
    EXPECT_EQ(NPCPool::GrabFromPool(), first);
    EXPECT_EQ(NPCPool::GrabFromPool(), nullptr);
}

TEST_F(NPCPoolTest, NoMoreThanThirtyAreOutAndTheReturnToTheMenuDestroysThemAll) {
    Templates(32);
    NPCPool::PopulatePool();
    std::set<engine::GameObject*> out;
    for (int i = 0; i < NPCPool::kMaxNPCsOut; ++i) out.insert(NPCPool::GrabFromPool());
    EXPECT_EQ(out.size(), 30u);
    // A set would count null as an entry, so 29 bodies and one null would also make 30. This line
    // rules that out.
    EXPECT_EQ(out.count(nullptr), 0u);
    EXPECT_EQ(NPCPool::GrabFromPool(), nullptr);  // two are left in the pool
    EXPECT_EQ(NPCPool::npcsInPool().size(), 2u);

    // An engine reference turns false once its object is destroyed, which a plain pointer from the
    // set could not show.
    const engine::Ref<engine::GameObject> walker = *out.begin();
    Quitting::quitToMenuEvent().Invoke();
    StepFrames(1);
    EXPECT_FALSE(walker);
    EXPECT_TRUE(NPCPool::npcsInPool().empty());
    EXPECT_TRUE(NPCPool::npcsInWorld().empty());

    NPCPool::PopulatePool();  // the next game-scene start fills it again
    EXPECT_EQ(NPCPool::npcsInPool().size(), 32u);
}

// Runs without the fixture, whose SetUp would already load a database. The log is declared before
// the runtime and so outlives it.
TEST(NPCPoolWithoutBodiesTest, AnEmptyOrMissingDatabaseIsSaidOnceAndMakesNothing) {
    engine::LogCapture log;
    engine::Runtime runtime;
    NPCPool::PopulatePool();  // no database loaded
    EXPECT_EQ(log.Count(LogLevel::Error, "NPCPool: no NPC database is loaded"), 1);
    engine::Assets::Create<NPCDatabase>("NPCDatabase");
    NPCPool::PopulatePool();
    EXPECT_EQ(log.Count(LogLevel::Error, "NPCPool: the NPC database lists no pedestrian template"), 1);
    // Counting the bare prefix shows that the pool logged these two errors and no others.
    EXPECT_EQ(log.Count(LogLevel::Error, "NPCPool: "), 2);
    EXPECT_TRUE(NPCPool::npcsInPool().empty());
    EXPECT_EQ(NPCPool::GrabFromPool(), nullptr);
}

}  // namespace
