#include "progression/saving/saving.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/startup.h"
#include "engine/storage/storage.h"
#include "progression/platform/platform.h"
#include "progression/saving/player_prefs.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/save_system_fixture.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using veyran::testing::ChunkOwner;
using veyran::testing::PrintTo;

// The record text of a ChunkOwner.
std::string OwnerText(int32_t coins, const std::string& name) {
    return R"({"boolIDs":[],"intIDs":["Coins"],"floatIDs":[],"stringIDs":["Name"],"boolArrayIDs":[],)"
           R"("intArrayIDs":[],"floatArrayIDs":[],"stringArrayIDs":[],"boolValues":[],"intValues":[)" +
           std::to_string(coins) + R"(],"floatValues":[],"stringValues":[")" + name +
           R"("],"boolArrayValues":[],"intArrayValues":[],"floatArrayValues":[],"stringArrayValues":[]})";
}

class SavingTest : public veyran::testing::SaveSystemTest {
protected:
    ChunkOwner& Own(const std::string& id) { return *owners.emplace_back(std::make_unique<ChunkOwner>(id)); }
    // Static managers make and register their chunks after the save manager started, before the
    // back end is ready.
    void RegisterOwners(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) Saving::AddSaveChunk(Own(id).chunk);
    }
    void WriteStoredList(const std::string& text) {
        std::filesystem::create_directories(folder / "Save");
        std::ofstream(folder / "Save" / "saving.slots.slot1.sav", std::ios::binary) << text;
    }
    std::string StoredList() { return SaveFiles()["saving.slots.slot1.sav"]; }
    void Relaunch() {
        owners.clear();
        SaveSystemTest::Relaunch();
    }

    std::vector<std::unique_ptr<ChunkOwner>> owners;
};

// ---- Start-up and the chunk list -----------------------------------------------------------------

TEST_F(SavingTest, SaveSystemStartsInThePhaseBeforeTheFirstScene) {
    const auto hooks = engine::StartupHooks::InPhase(engine::StartupPhase::BeforeSceneLoad);
    EXPECT_TRUE(std::any_of(hooks.begin(), hooks.end(),
                            [](const auto& hook) { return hook.function == &Saving::InitializeSaving; }));
}

TEST_F(SavingTest, FirstStartWritesTheRegisteredChunksOneFrameLaterThenRunsQueuedLoads) {
    StartSaveSystem();
    RegisterOwners({"options", "coins"});
    Saving::AddSaveChunk(owners[1]->chunk);
    veyran::testing::EventRecorder failed(backEnd().dataLoadFailedEvent());
    int slotLoaded = 0;
    Saving::activeSlotLoadedEvent().AddListener([&] {
        ++slotLoaded;
        EXPECT_THAT(failed.all(), IsEmpty());  // the queued loads run after the slot has loaded
    });
    Saving::LoadChunk(owners[0]->chunk);
    EXPECT_EQ(Saving::activeSlot(), nullptr);
    EXPECT_EQ(Saving::cachedActionCount(), 1u);

    StepFrames(1);
    ASSERT_NE(Saving::activeSlot(), nullptr);
    EXPECT_EQ(slotLoaded, 1);
    EXPECT_THAT(Saving::activeSlot()->saveChunkIDs(), ElementsAre("options", "coins"));
    EXPECT_THAT(Saving::cachedChunks(), IsEmpty());
    EXPECT_EQ(StoredList(), "options,coins");
    EXPECT_THAT(failed.all(), ElementsAre("saving.slot1.options"));
    EXPECT_EQ(owners[0]->loads, 0);
    EXPECT_EQ(Saving::cachedActionCount(), 0u);
}

TEST_F(SavingTest, StoredListKeepsItsOrderAndGainsTheRegisteredChunksItLacks) {
    WriteStoredList("coins,missions,options");
    StartSaveSystem();
    RegisterOwners({"options", "inventory", "coins"});
    StepFrames(1);
    EXPECT_THAT(Saving::activeSlot()->saveChunkIDs(),
                ElementsAre("coins", "missions", "options", "inventory"));
    EXPECT_EQ(StoredList(), "coins,missions,options,inventory");
}

// A chunk that registers once the slot is active (a scene's chunk, or one new in this version)
// reaches the stored list too, so the next launch's whole-slot load finds it.
TEST_F(SavingTest, ChunkRegisteredAfterTheSlotIsActiveJoinsTheStoredListOnce) {
    StartSaveSystem();
    RegisterOwners({"options"});
    StepFrames(1);
    RegisterOwners({"customValues"});
    Saving::AddSaveChunk(owners[1]->chunk);
    EXPECT_THAT(Saving::activeSlot()->saveChunkIDs(), ElementsAre("options", "customValues"));
    EXPECT_EQ(StoredList(), "options,customValues");

    // A later storageCreated (a console's user change) re-reads the list and keeps it.
    Saving::LoadSlots();
    EXPECT_THAT(Saving::activeSlot()->saveChunkIDs(), ElementsAre("options", "customValues"));

    owners[1]->coins = 8;
    Saving::SaveActiveSlot();
    Relaunch();
    StartSaveSystem();
    RegisterOwners({"options"});
    StepFrames(1);
    RegisterOwners({"customValues"});
    Saving::LoadActiveSlot();
    EXPECT_EQ(owners[1]->coins, 8);
}

TEST_F(SavingTest, TheChunkListSavesOnItsOwnWhileAChunksFileKeepsFailing) {
    StartSaveSystem();
    RegisterOwners({"coins"});
    StepFrames(1);
    std::filesystem::create_directories(folder / "Save" / "saving.slot1.stats.sav");
    backEnd().Save("saving.slot1.stats", std::string("s"));
    log.Clear();

    RegisterOwners({"missions"});  // a new chunk: the list is saved again
    EXPECT_EQ(StoredList(), "coins,missions");
    EXPECT_EQ(log.Count(LogLevel::Error, "chunk list could not be written"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"saving.slot1.stats\" is not saved"),
              1);  // the other key's own line
}

struct BrokenList {
    const char* name;
    const char* stored;
    const char* repaired;
    std::vector<const char*> warnings;  // one each
};

class BrokenStoredListTest : public SavingTest, public ::testing::WithParamInterface<BrokenList> {};

TEST_P(BrokenStoredListTest, IsRepairedFromTheRegisteredChunks) {
    WriteStoredList(GetParam().stored);
    StartSaveSystem();
    RegisterOwners({"options", "coins"});
    StepFrames(1);
    EXPECT_EQ(StoredList(), GetParam().repaired);
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(GetParam().warnings.size()));
    for (const char* warning : GetParam().warnings)
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("SaveSlot \"slot1\": ") + warning), 1) << warning;
    for (const std::string& id : Saving::activeSlot()->saveChunkIDs()) EXPECT_FALSE(id.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BrokenStoredListTest,
    ::testing::Values(BrokenList{"Empty",
                                 "",
                                 "options,coins",
                                 {"\"saving.slots.slot1\" is \"\", which names no chunk; it is "
                                  "rewritten from the 2 chunks registered."}},
                      BrokenList{"OnlyCommas", ",,", "options,coins", {"\"saving.slots.slot1\" is \",,\""}},
                      BrokenList{"EmptyAndRepeatedNames",
                                 "coins,,coins,",
                                 "coins,options",
                                 {"\"coins\" occurs more than once in the chunk list; the first is kept.",
                                  "\"saving.slots.slot1\" holds 2 empty chunk identifier(s); they are "
                                  "dropped."}},
                      BrokenList{"Garbage",
                                 "coins,{\"x\":1},\x01\x02,a..b",
                                 "coins,options",
                                 {"\"{\"x\":1}\" in the chunk list is no chunk identifier; it is dropped.",
                                  "\"??\" in the chunk list", "\"a..b\" in the chunk list"}}),
    veyran::testing::CaseName());

TEST_F(SavingTest, ChunkIdentifierWithACommaIsRefused) {
    StartAndActivate();
    RegisterOwners({"a,b"});
    EXPECT_THAT(Saving::activeSlot()->saveChunkIDs(), IsEmpty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"a,b\" is empty or holds a comma"));
}

TEST_F(SavingTest, DisposedAndDestroyedChunksAreForgotten) {
    StartSaveSystem();
    SaveChunk whitebox("whitebox");
    auto customValues = std::make_unique<SaveChunk>("customValues");
    Saving::AddSaveChunk(whitebox);
    Saving::AddSaveChunk(*customValues);
    whitebox.Dispose();
    customValues.reset();
    EXPECT_TRUE(whitebox.disposed());
    EXPECT_THAT(Saving::cachedChunks(), IsEmpty());
    StepFrames(1);
    EXPECT_THAT(Saving::activeSlot()->saveChunkIDs(), IsEmpty());
}

// ---- Saves and loads -----------------------------------------------------------------------------

TEST_F(SavingTest, SavedSlotIsOneFilePerKeyWithTheRecordTexts) {
    StartSaveSystem();
    RegisterOwners({"options", "coins"});
    StepFrames(1);
    owners[0]->coins = 2;
    owners[0]->name = "Wide";
    owners[1]->coins = -7;
    owners[1]->name = "Purse";
    Saving::SaveActiveSlot();
    // What the player's chunk writes with each of its saves.
    backEnd().Save("slot", Saving::activeSlot()->fullSlotID());

    EXPECT_THAT(SaveFiles(), UnorderedElementsAre(Pair("slot.sav", "saving.slots.slot1"),
                                                  Pair("saving.slots.slot1.sav", "options,coins"),
                                                  Pair("saving.slot1.options.sav", OwnerText(2, "Wide")),
                                                  Pair("saving.slot1.coins.sav", OwnerText(-7, "Purse"))));
}

TEST_F(SavingTest, SlotSavedInOneLaunchIsReadBackWholeInTheNext) {
    StartSaveSystem();
    RegisterOwners({"options", "coins", "stats"});
    StepFrames(1);
    for (size_t i = 0; i < owners.size(); ++i) owners[i]->coins = static_cast<int32_t>(10 * (i + 1));
    SaveChunk::SavableValues& stats = owners[2]->chunk.savableValues();
    stats.SetBool("Seen", true);
    stats.SetFloat("Speed", 0.1f);
    stats.SetBoolArray("Unlocked", std::vector<bool>{true, false, true});
    stats.SetIntArray("Levels", std::vector<int32_t>{INT32_MIN, 3});
    stats.SetFloatArray("Position", std::vector<float>{12.5f, 3.0f, -40.25f});
    stats.SetStringArray("Owned", std::vector<std::string>{"Cinderjaw", "\u00e9t\u00e9"});
    Saving::SaveActiveSlot();
    std::vector<std::string> texts;
    for (const auto& owner : owners) texts.push_back(owner->chunk.Serialize());

    Relaunch();
    StartSaveSystem();
    RegisterOwners({"options", "coins", "stats"});
    StepFrames(1);
    Saving::LoadActiveSlot();
    for (size_t i = 0; i < owners.size(); ++i) {
        EXPECT_EQ(owners[i]->loads, 1) << owners[i]->chunk.chunkID();
        EXPECT_EQ(owners[i]->coins, static_cast<int32_t>(10 * (i + 1)));
        EXPECT_EQ(owners[i]->chunk.Serialize(), texts[i]);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A save file that cannot be read (no permission, a failing disk) is not "nothing stored": the
// owner plays on from fresh state, but its saves must not replace the stored game.
TEST_F(SavingTest, AChunkFileThatCannotBeReadSurvivesTheLaunchThatCouldNotReadIt) {
    StartSaveSystem();
    RegisterOwners({"coins"});
    StepFrames(1);
    owners[0]->coins = 5;
    Saving::SaveActiveSlot();

    Relaunch();
    engine::Storage::FailNthOperation(2);  // the listing, then the read of the chunk's file
    StartSaveSystem();
    RegisterOwners({"coins"});
    Saving::LoadChunk(owners[0]->chunk);
    engine::Storage::FailNthOperation(1);  // the load reads it again, and fails again
    StepFrames(1);
    EXPECT_EQ(owners[0]->loads, 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "\"saving.slot1.coins\" has a save file that could not be read"));
    owners[0]->coins = 1;
    Saving::SaveChunk(owners[0]->chunk);
    Saving::SaveActiveSlot();
    EXPECT_EQ(SaveFiles()["saving.slot1.coins.sav"], OwnerText(5, ""));

    Relaunch();
    StartSaveSystem();
    RegisterOwners({"coins"});
    Saving::LoadChunk(owners[0]->chunk);
    StepFrames(1);
    EXPECT_EQ(owners[0]->loads, 1);
    EXPECT_EQ(owners[0]->coins, 5);
}

// A static owner may make its chunk before the registry holds a back end at all (an earlier
// start-up phase, or a test's own order); its first load must still reach it.
TEST_F(SavingTest, AChunkMadeBeforeTheBackEndExistsHearsItsOwnLoads) {
    StartAndActivate();
    RegisterOwners({"coins"});
    owners[0]->coins = 7;
    Saving::SaveChunk(owners[0]->chunk);

    Relaunch();
    ASSERT_EQ(Saving::platformSerializer(), nullptr);
    ChunkOwner& early = Own("coins");
    StartSaveSystem();
    Saving::AddSaveChunk(early.chunk);
    Saving::LoadChunk(early.chunk);
    StepFrames(1);
    EXPECT_EQ(early.loads, 1);
    EXPECT_EQ(early.coins, 7);

    // The second load is heard once: the chunk listens to the back end once, not once per load.
    early.coins = 0;
    Saving::LoadChunk(early.chunk);
    EXPECT_EQ(early.loads, 2);
    EXPECT_EQ(early.coins, 7);

    // A back end that replaces the first one in the registry is heard from the next load on.
    Corvo::Common::Platform::Platform::Initialize();
    Saving::InitializeSaving();
    StepFrames(1);
    Saving::LoadChunk(early.chunk);
    EXPECT_EQ(early.loads, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// What a save request became is reported per chunk from the back end's answer, so a write that
// failed is never counted as one that landed, and the next one that lands is.
TEST_F(SavingTest, ChunkSavedEventReportsEachWriteAsTheBackEndAnsweredIt) {
    StartAndActivate();
    RegisterOwners({"coins", "missions"});
    veyran::testing::EventRecorder<std::string, bool> written(Saving::chunkSavedEvent());

    Saving::SaveActiveSlot();
    EXPECT_THAT(written.all(), ElementsAre(std::tuple("saving.slot1.coins", true),
                                           std::tuple("saving.slot1.missions", true)));

    // The store's folder turned into a plain file: every write fails, and each is reported so.
    std::filesystem::remove_all(folder / "Save");
    std::ofstream(folder / "Save") << "not a folder";
    written.clear();
    owners[0]->coins = 7;
    Saving::SaveChunk(owners[0]->chunk);
    EXPECT_THAT(written.all(), ElementsAre(std::tuple("saving.slot1.coins", false)));

    // A request that never reaches the back end reports nothing.
    written.clear();
    Relaunch();
    StartSaveSystem();
    RegisterOwners({"coins"});
    written.Attach(Saving::chunkSavedEvent());
    Saving::SaveChunk(owners[0]->chunk);
    EXPECT_TRUE(written.empty());

    // And once the folder is back, the next write lands.
    std::filesystem::remove(folder / "Save");
    StepFrames(1);
    Saving::SaveChunk(owners[0]->chunk);
    EXPECT_THAT(written.all(), ElementsAre(std::tuple("saving.slot1.coins", true)));
}

TEST_F(SavingTest, SaveBeforeTheSlotIsActiveIsDroppedWithAWarning) {
    StartSaveSystem();
    RegisterOwners({"coins"});
    Saving::SaveChunk(owners[0]->chunk);
    Saving::SaveActiveSlot();
    EXPECT_EQ(owners[0]->saves, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "chunk \"coins\" is not saved, no save slot is active yet"));
    EXPECT_FALSE(PlayerPrefs::HasKey("saving.slot1.coins"));
}

TEST_F(SavingTest, ClearActiveSlotBeforeActivationActivatesThenSavesEveryChunk) {
    StartSaveSystem();
    RegisterOwners({"options", "coins"});
    Saving::ClearActiveSlot();
    ASSERT_NE(Saving::activeSlot(), nullptr);
    EXPECT_EQ(owners[0]->saves, 1);
    EXPECT_EQ(owners[1]->saves, 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("saving.slot1.coins"));
}

TEST_F(SavingTest, SaveChunkOfASharedIdentifierSavesBothAndTheLaterWriteWins) {
    StartAndActivate();
    RegisterOwners({"coins", "coins"});
    owners[0]->coins = 1;
    owners[1]->coins = 2;
    Saving::SaveChunk(owners[0]->chunk);
    EXPECT_EQ(owners[0]->saves, 1);
    EXPECT_EQ(owners[1]->saves, 1);
    EXPECT_EQ(PlayerPrefs::GetString("saving.slot1.coins"), OwnerText(2, ""));
    EXPECT_THAT(Saving::activeSlot()->saveChunkIDs(), ElementsAre("coins"));
}

TEST_F(SavingTest, QueuedLoadOfAChunkGoneBeforeActivationFindsNoChunk) {
    StartSaveSystem();
    {
        SaveChunk scene("whitebox");
        Saving::LoadChunk(scene);
    }
    StepFrames(1);
    EXPECT_EQ(Saving::cachedActionCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// ---- An interrupted save -------------------------------------------------------------------------

// A whole-slot save interrupted at each file operation in turn, as a crash would stop it: the next
// launch reads every file with its old or its new text, never a torn one, and every chunk loads.
TEST_F(SavingTest, SlotSaveInterruptedAtAnyFileOperationLeavesOldOrNewTextInEveryFile) {
    const std::vector<std::string> ids = {"options", "coins"};
    const auto launch = [&] {
        Relaunch();
        StartSaveSystem();
        RegisterOwners(ids);
        StepFrames(1);
        Saving::LoadActiveSlot();
    };
    const auto saveWith = [&](int32_t coins) {
        for (const auto& owner : owners) owner->coins = coins;
        Saving::SaveActiveSlot();
    };
    const auto restore = [&](const std::map<std::string, std::string>& files) {
        std::filesystem::remove_all(folder / "Save");
        std::filesystem::create_directories(folder / "Save");
        for (const auto& [name, text] : files)
            std::ofstream(folder / "Save" / name, std::ios::binary) << text;
    };

    launch();
    saveWith(1);
    backEnd().Save("slot", Saving::activeSlot()->fullSlotID());
    const std::map<std::string, std::string> before = SaveFiles();
    engine::Storage::FailNthOperation(0);
    saveWith(2);
    const int operations = engine::Storage::operationCount();
    const std::map<std::string, std::string> after = SaveFiles();
    ASSERT_GT(operations, 0);
    ASSERT_NE(before, after);

    for (int nth = 1; nth <= operations; ++nth) {
        SCOPED_TRACE("operation " + std::to_string(nth) + " of " + std::to_string(operations));
        restore(before);
        launch();
        log.Clear();
        engine::Storage::FailNthOperation(nth, true);
        saveWith(2);
        engine::Storage::FailNthOperation(0);
        EXPECT_GT(log.Count(LogLevel::Error), 0);  // the lost save is reported, not passed off as done

        launch();
        for (const auto& [name, text] : SaveFiles()) {
            if (!name.ends_with(".sav")) continue;  // an interrupted write's temporary file
            const bool known = before.contains(name);
            EXPECT_TRUE(known) << name;
            if (!known) continue;  // nothing to compare it with; the later failure points still run
            EXPECT_TRUE(text == before.at(name) || text == after.at(name)) << name << ": " << text;
        }
        for (const auto& owner : owners) {
            EXPECT_EQ(owner->loads, 1) << owner->chunk.chunkID();
            EXPECT_TRUE(owner->coins == 1 || owner->coins == 2) << owner->chunk.chunkID();
        }
    }
}

}  // namespace

// ---- A continued slot whose chunks did not arrive ------------------------------------------------

namespace {

// Continuing a slot while the owner of a stored chunk is not there yet: the load finds no chunk to
// answer, and the owner that comes later starts from fresh state.
class WithheldChunkTest : public SavingTest {
protected:
    void SetUp() override {
        SavingTest::SetUp();
        StartSaveSystem();
        RegisterOwners({"coins", "stats"});
        StepFrames(1);
        owners[0]->coins = 5;
        Saving::SaveChunk(owners[0]->chunk);  // "stats" has never been saved: nothing is stored for it

        Relaunch();
        StartSaveSystem();
        StepFrames(1);
        Saving::LoadActiveSlot();
        Saving::ReportChunksNotLoaded();
        RegisterOwners({"coins", "stats"});  // fresh state, as the late owners are
    }
};

TEST_F(WithheldChunkTest, TheFreshStateOfAChunkThatDidNotLoadNeverReplacesItsStoredText) {
    EXPECT_THAT(Saving::withheldChunks(), ElementsAre("coins"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "chunk \"coins\" of the continued slot has not loaded in time"));

    Saving::SaveChunk(owners[0]->chunk);
    Saving::SaveActiveSlot();
    EXPECT_EQ(owners[0]->saves, 0);
    EXPECT_EQ(SaveFiles()["saving.slot1.coins.sav"], OwnerText(5, ""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "chunk \"coins\" is not saved: it has not loaded"));
    // A chunk with nothing stored has nothing to lose, and saves as usual.
    EXPECT_EQ(owners[1]->saves, 1);
    EXPECT_EQ(SaveFiles()["saving.slot1.stats.sav"], OwnerText(0, ""));
}

TEST_F(WithheldChunkTest, AChunkThatLoadsLateSavesAgain) {
    Saving::LoadChunk(owners[0]->chunk);
    ASSERT_EQ(owners[0]->coins, 5);
    EXPECT_THAT(Saving::withheldChunks(), IsEmpty());

    owners[0]->coins = 6;
    Saving::SaveChunk(owners[0]->chunk);
    EXPECT_EQ(SaveFiles()["saving.slot1.coins.sav"], OwnerText(6, ""));
    // A second give-up after a load that did arrive withholds nothing.
    Saving::LoadActiveSlot();
    Saving::ReportChunksNotLoaded();
    EXPECT_THAT(Saving::withheldChunks(), IsEmpty());
}

// The rule holds from the continue's request on, whatever the wait does: a stored text that does not
// load (here: it is not a record) keeps its chunk from saving, while a chunk that did load saves.
TEST_F(SavingTest, AContinuedChunkWhoseStoredTextDidNotLoadIsNotSavedOverIt) {
    StartSaveSystem();
    RegisterOwners({"coins", "stats"});
    StepFrames(1);
    owners[0]->coins = 5;
    owners[1]->coins = 7;
    Saving::SaveActiveSlot();
    std::ofstream(folder / "Save" / "saving.slot1.coins.sav", std::ios::binary | std::ios::trunc)
        << "{\"intIDs\":";

    Relaunch();
    StartSaveSystem();
    RegisterOwners({"coins", "stats"});
    StepFrames(1);
    Saving::LoadActiveSlot();
    ASSERT_EQ(owners[0]->loads, 0);
    ASSERT_EQ(owners[1]->coins, 7);
    EXPECT_THAT(Saving::withheldChunks(), ElementsAre("coins"));

    owners[1]->coins = 8;
    Saving::SaveActiveSlot();
    Saving::SaveChunk(owners[0]->chunk);
    EXPECT_EQ(owners[0]->saves, 0);
    EXPECT_EQ(SaveFiles()["saving.slot1.coins.sav"], "{\"intIDs\":");
    EXPECT_EQ(SaveFiles()["saving.slot1.stats.sav"], OwnerText(8, ""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "chunk \"coins\" is not saved: it has not loaded"));
}

TEST_F(WithheldChunkTest, ANewGameReplacesTheStoredGameOnPurpose) {
    Saving::ClearActiveSlot();
    EXPECT_THAT(Saving::withheldChunks(), IsEmpty());
    EXPECT_EQ(SaveFiles()["saving.slot1.coins.sav"], OwnerText(0, ""));
}

}  // namespace
