#include "progression/saving/load_slot_receiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/saving/save_system_fixture.h"
#include "progression/saving/saving.h"
#include "world/crowds/npc_database.h"
#include "world/crowds/npc_pool.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::LogLevel;
using veyran::testing::ChunkOwner;

// The game scene's receiver over a live save system holding a saved game (one chunk, "stats", with
// 7 in it). The frame of every save of that chunk and of each trigger list's event is noted.
class LoadSlotReceiverTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        StartAndActivate();
        Saving::AddSaveChunk(owner.chunk);
        owner.coins = 7;
        Saving::SaveChunk(owner.chunk);
        stored = SaveFiles()["saving.slot1.stats.sav"];
        owner.coins = 0;  // the fresh state of a new run
        owner.chunk.chunkSaveEvent().AddListener(
            [this] { saveFrames.push_back(engine::Time::frameCount()); });
        newGameEvent = Event(newGameFrames);
        loadGameEvent = Event(loadGameFrames);
    }

    GameEventData* Event(std::vector<int64_t>& frames) {
        auto* event = engine::Assets::Create<GameEventData>("Event");
        GameEventManager::AddListener(event, GameEventManager::Handler([&frames](const GameEventInfo&) {
                                          frames.push_back(engine::Time::frameCount());
                                      }));
        return event;
    }
    // The game scene starting: its receiver with both trigger lists.
    LoadSlotReceiver* StartGameScene() {
        auto* receiver = engine::GameObject::Create("GameScene")->AddComponent<LoadSlotReceiver>();
        receiver->_triggersOnNewGame.push_back(GameEventTrigger(newGameEvent));
        receiver->_triggersOnLoadGame.push_back(GameEventTrigger(loadGameEvent));
        return receiver;
    }
    // The lead player comes in `frames` frames after the scene; returns the frame he initialised in.
    int64_t PlayerAfter(int frames) {
        StepFrames(frames);
        veyran::content::HeroOptions options;
        options.camera = false;
        options.forms = false;
        veyran::content::BuildHero(options);
        const int64_t frame = engine::Time::frameCount();
        StepFrames(6);
        return frame;
    }

    ChunkOwner owner{"stats"};
    std::string stored;
    GameEventData* newGameEvent = nullptr;
    GameEventData* loadGameEvent = nullptr;
    std::vector<int64_t> saveFrames, newGameFrames, loadGameFrames;
};

TEST_F(LoadSlotReceiverTest, ANewGameOverwritesTheSlotTwoFramesAfterTheLeadPlayerThenRunsItsTriggers) {
    LoadSlotReceiver::SetNewGame(true);
    StartGameScene();
    const int64_t ready = PlayerAfter(5);
    ASSERT_EQ(saveFrames.size(), 1u);
    EXPECT_GE(saveFrames[0], ready + LoadSlotReceiver::kFramesAfterPlayer);
    EXPECT_LE(saveFrames[0], ready + LoadSlotReceiver::kFramesAfterPlayer + 1);
    EXPECT_EQ(newGameFrames, saveFrames) << "the new-game triggers right after the clearing";
    EXPECT_TRUE(loadGameFrames.empty());
    EXPECT_THAT(SaveFiles()["saving.slot1.stats.sav"], ::testing::HasSubstr(R"("intValues":[0])"))
        << "the fresh state replaced the stored game";
    EXPECT_FALSE(LoadSlotReceiver::newGame()) << "the choice is used up";
}

TEST_F(LoadSlotReceiverTest, AContinueRunsTheLoadTriggersAfterTheSameWaitAndLeavesTheSlotAlone) {
    LoadSlotReceiver::SetLoadFromSlot(true);
    LoadSlotReceiver::SetUseSlot(true);
    StartGameScene();
    const int64_t ready = PlayerAfter(3);
    ASSERT_EQ(loadGameFrames.size(), 1u);
    EXPECT_GE(loadGameFrames[0], ready + LoadSlotReceiver::kFramesAfterPlayer);
    EXPECT_LE(loadGameFrames[0], ready + LoadSlotReceiver::kFramesAfterPlayer + 1);
    EXPECT_TRUE(newGameFrames.empty());
    EXPECT_TRUE(saveFrames.empty());
    EXPECT_EQ(SaveFiles()["saving.slot1.stats.sav"], stored);
    EXPECT_FALSE(LoadSlotReceiver::loadFromSlot());
    EXPECT_TRUE(LoadSlotReceiver::useSlot()) << "left for the world-scene change";
}

// Only the player's New Game replaces the stored game: a game scene started any other way (straight
// from a tool, or again after a new game in the same run) plays as a new game and keeps it.
TEST_F(LoadSlotReceiverTest, AStartWithoutAChoiceKeepsTheSavedGame) {
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start after a new game");
        engine::GameObject* scene = &StartGameScene()->gameObject();
        PlayerAfter(1);
        EXPECT_EQ(newGameFrames.size(), 1u);
        EXPECT_TRUE(saveFrames.empty());
        EXPECT_EQ(SaveFiles()["saving.slot1.stats.sav"], stored);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "started without New Game or Continue being chosen"));

        // A new game in between, then the scene comes up once more unasked.
        engine::DestroyImmediate(scene);
        newGameFrames.clear();
        log.Clear();
        if (start == 0) {
            LoadSlotReceiver::SetNewGame(true);
            engine::GameObject* chosen = &StartGameScene()->gameObject();
            StepFrames(4);
            ASSERT_EQ(saveFrames.size(), 1u);
            owner.coins = 7;
            Saving::SaveChunk(owner.chunk);  // played and saved again
            saveFrames.clear();
            newGameFrames.clear();
            engine::DestroyImmediate(chosen);
        }
    }
}

TEST_F(LoadSlotReceiverTest, TheGameScenesStartFillsThePedestrianPool) {
    auto* database = engine::Assets::Create<NPCDatabase>("NPCDatabase");
    for (const char* name : {"Walker", "Jogger"})
        database->npcs.emplace_back(engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject&) {}));
    LoadSlotReceiver::SetNewGame(true);
    StartGameScene();
    StepFrames(1);
    EXPECT_EQ(NPCPool::npcsInPool().size(), 2u);
}

}  // namespace
