/*
 * Runs the desktop save back end over a real temporary folder and checks both the events it raises
 * and the files it leaves under Save. Save, Load and Delete are called directly, and recorders
 * collect each answer in order. Restart replaces the engine runtime but keeps the folder, so what
 * a later run sees must have come from disk. Two pieces of state run through the tests: an
 * announcement of the region chunk that follows a load while it is armed, and the set of keys
 * whose writes or reads have failed.
 */
#include "progression/platform/pc/platform_serialization_pc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/storage.h"
#include "engine/storage/temp_folder.h"
#include "progression/platform/platform.h"
#include "progression/saving/player_prefs.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformSerialization;
using engine::LogLevel;
using veyran::testing::EventRecorder;
using veyran::testing::TempFolder;

using Loaded = std::tuple<std::string, std::string>;

// The desktop back end as start-up makes it: registry, then store, then the save manager's
// Initialize, over a temporary persistent data folder. Every event it raises is recorded.
class PlatformSerializationPCTest : public veyran::testing::RuntimeTest {
protected:
    // Each test body begins with a back end that has already had its first frame.
    PlatformSerializationPCTest() { StartRun(); }

    // The root is set first because start-up reads from it. The recorders are attached before
    // Initialize, so the storage event raised on the following frame is not missed.
    void StartRun() {
        engine::Storage::SetRoot(temp.path());
        Platform::Initialize();
        PlayerPrefs::Initialize();
        backEnd = Platform::serialization();
        created.Attach(backEnd->storageCreated());
        loaded.Attach(backEnd->dataLoadedEvent());
        failed.Attach(backEnd->dataLoadFailedEvent());
        saved.Attach(backEnd->dataSavedEvent());
        backEnd->Initialize();
        StepFrames(1);
    }
    void Restart() {
        // Destroying the old runtime first keeps two from existing at once, which assigning the
        // new one straight over it would not. The recorders are emptied so that counts begin again
        // with the new run.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        created.clear();
        loaded.clear();
        failed.clear();
        saved.clear();
        StartRun();
    }
    void Load(const std::string& key) { backEnd->Load({key}); }
    // Dots in a key do not make folders: "saving.slot1.coins" becomes the single file
    // Save/saving.slot1.coins.sav.
    fs::path File(const std::string& key) const { return temp.path() / "Save" / (key + ".sav"); }

    TempFolder temp;
    PlatformSerialization* backEnd = nullptr;
    EventRecorder<> created;
    EventRecorder<std::string, std::string> loaded;  // key, text
    EventRecorder<std::string> failed;
    EventRecorder<bool> saved;
};

TEST_F(PlatformSerializationPCTest, IsNotReadyInTheFrameOfInitializeAndCreatesStorageOnTheNext) {
    Restart();  // the fixture's own start stepped already; this one is watched frame by frame
    EXPECT_EQ(created.count(), 1u);

    // Start-up is written out here because StartRun steps a frame itself, which would hide the
    // moment between Initialize and the event.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    engine::Storage::SetRoot(temp.path());
    Platform::Initialize();
    int heard = 0;
    bool readyWhenHeard = true;
    PlatformSerialization* fresh = Platform::serialization();
    fresh->storageCreated().AddListener([&] {
        ++heard;
        readyWhenHeard = fresh->initialized();
    });
    fresh->Initialize();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(fresh->initialized());
    StepFrames(1);
    EXPECT_EQ(heard, 1);
    // The event comes before the ready flag is set: a listener that asks initialized() is told
    // false, although it is true once the frame has ended.
    EXPECT_FALSE(readyWhenHeard);
    EXPECT_TRUE(fresh->initialized());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlatformSerializationPCTest, ASaveWritesTheKeysFileAndReportsSuccess) {
    backEnd->Save("saving.slot1.coins", std::string(R"({"intIDs":["coins"],"intValues":[12]})"));
    // The result is there as soon as Save returns; no frame is stepped in between.
    EXPECT_EQ(saved.all(), std::vector<bool>{true});
    EXPECT_EQ(TempFolder::Read(File("saving.slot1.coins")), R"({"intIDs":["coins"],"intValues":[12]})");
    EXPECT_TRUE(backEnd->ChunkExists("saving.slot1.coins"));
    EXPECT_FALSE(backEnd->ChunkExists("saving.slot1.stats"));
}

TEST_F(PlatformSerializationPCTest, SavedTextsLoadBackInANewRun) {
    backEnd->Save("slot", std::string("saving.slots.slot1"));
    // C3 A9 is the UTF-8 form of é, so this text also shows that bytes outside ASCII come back
    // unchanged.
    backEnd->Save("saving.slot1.inventory", std::string("{\"a\":\"caf\xC3\xA9\"}"));
    Restart();
    Load("slot");
    Load("saving.slot1.inventory");
    ASSERT_GE(loaded.count(), 2u);
    // Only the first and last answers are compared, since a region announcement may stand between
    // them.
    EXPECT_EQ(loaded.all().front(), (Loaded{"slot", "saving.slots.slot1"}));
    EXPECT_EQ(loaded.last(), (Loaded{"saving.slot1.inventory", "{\"a\":\"caf\xC3\xA9\"}"}));
}

TEST_F(PlatformSerializationPCTest, TheFirstLoadAfterStartUpIsFollowedByOneRegionAnnouncement) {
    backEnd->Save("saving.slot1.inventory", std::string("inv"));
    backEnd->Save("saving.slot1.coins", std::string("coins"));
    Restart();
    Load("saving.slot1.inventory");
    Load("saving.slot1.coins");
    // Two loads give three answers. Nothing is stored for the region, so its text is empty, and
    // the second load finds the announcement already spent.
    EXPECT_EQ(loaded.all(), (std::vector<Loaded>{{"saving.slot1.inventory", "inv"},
                                                 {"saving.slot1.region", ""},
                                                 {"saving.slot1.coins", "coins"}}));
}

TEST_F(PlatformSerializationPCTest, TheOptionsChunkNeitherTriggersNorReArmsTheAnnouncement) {
    backEnd->Save("saving.slot1.options", std::string("opt"));
    backEnd->Save("saving.slot1.region", std::string("forest"));
    Load("saving.slot1.options");
    EXPECT_EQ(loaded.all(), (std::vector<Loaded>{{"saving.slot1.options", "opt"}}));
    // This load uses up the announcement, so its answers are cleared unchecked. If saving the
    // options armed it again, the last load would be answered twice.
    Load("saving.slot1.region");
    loaded.clear();
    backEnd->Save("saving.slot1.options", std::string("opt2"));
    Load("saving.slot1.region");
    EXPECT_EQ(loaded.all(), (std::vector<Loaded>{{"saving.slot1.region", "forest"}}));
}

TEST_F(PlatformSerializationPCTest, SavingAnyOtherChunkReArmsTheAnnouncement) {
    backEnd->Save("saving.slot1.coins", std::string("1"));
    // Spends the announcement of start-up, so the one seen below can only come from the save on
    // the next line.
    Load("saving.slot1.coins");
    backEnd->Save("saving.slot1.coins", std::string("2"));
    loaded.clear();
    Load("saving.slot1.coins");
    Load("saving.slot1.coins");
    EXPECT_EQ(loaded.all(),
              (std::vector<Loaded>{
                  {"saving.slot1.coins", "2"}, {"saving.slot1.region", ""}, {"saving.slot1.coins", "2"}}));
}

TEST_F(PlatformSerializationPCTest, AMissingKeyFailsTheLoadAndLeavesTheAnnouncementArmed) {
    backEnd->Save("saving.slot1.coins", std::string("c"));
    Load("saving.slot1.stats");
    EXPECT_EQ(failed.all(), std::vector<std::string>{"saving.slot1.stats"});
    EXPECT_TRUE(loaded.empty());
    Load("saving.slot1.coins");
    // The coins and the region: the failed load before it did not use up the announcement.
    EXPECT_EQ(loaded.count(), 2u);
    // A key that was never stored raises the failure event but logs no error, unlike a file that
    // exists and cannot be read.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlatformSerializationPCTest, AFailedWriteIsReportedAsAFailedSaveAndKeepsThePreviousFile) {
    backEnd->Save("saving.slot1.coins", std::string("old"));
    engine::Storage::FailNthOperation(3);  // the text's write
    backEnd->Save("saving.slot1.coins", std::string("new"));
    EXPECT_EQ(saved.all(), (std::vector<bool>{true, false}));
    EXPECT_EQ(log.Count(LogLevel::Error, "save of \"saving.slot1.coins\" did not reach the disk"), 1);
    // The failed write leaves the earlier text whole in the key's file.
    EXPECT_EQ(TempFolder::Read(File("saving.slot1.coins")), "old");
}

// A folder in place of a key's file makes every write of that key fail, flush after flush.
TEST_F(PlatformSerializationPCTest, EachSaveReportsItsOwnKeyNotAnotherKeyThatKeepsFailing) {
    fs::create_directories(File("saving.slot1.stats"));
    backEnd->Save("saving.slot1.stats", std::string("s1"));
    backEnd->Save("saving.slot1.coins", std::string("c1"));
    backEnd->Save("saving.slot1.coins", std::string("c2"));
    // Results are matched to the key being saved: the stats text is still waiting and failing, yet
    // both coins saves report true.
    EXPECT_EQ(saved.all(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(TempFolder::Read(File("saving.slot1.coins")), "c2");
    // The stats write fails again with each later flush, but the error is logged only for the save
    // that asked for it.
    EXPECT_EQ(log.Count(LogLevel::Error, "did not reach the disk"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "save of \"saving.slot1.stats\" did not reach the disk"), 1);

    // Once the way is clear, the failed key goes out with the next flush and its own save succeeds.
    fs::remove(File("saving.slot1.stats"));
    backEnd->Save("saving.slot1.coins", std::string("c3"));
    EXPECT_EQ(TempFolder::Read(File("saving.slot1.stats")), "s1");
    backEnd->Save("saving.slot1.stats", std::string("s2"));
    // Five saves, five results: the stats text written along with the coins raised no event of its
    // own.
    EXPECT_EQ(saved.all(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(TempFolder::Read(File("saving.slot1.stats")), "s2");
}

TEST_F(PlatformSerializationPCTest, ASaveUnderABadKeyIsRefusedAndReportedAsFailed) {
    backEnd->Save("saving.slot1.../../escape", std::string("text"));
    // A refused key is still answered through the saved event, so a caller waiting for a result
    // gets one.
    EXPECT_EQ(saved.all(), std::vector<bool>{false});
    EXPECT_EQ(log.Count(LogLevel::Error, "is refused"), 1);
    EXPECT_FALSE(backEnd->ChunkExists("saving.slot1.../../escape"));
    // Save is the sole entry in the data folder, so the refused key left nothing beside it.
    EXPECT_EQ(TempFolder::Names(temp.path()), std::set<std::string>{"Save"});
}

TEST_F(PlatformSerializationPCTest, DeleteRemovesTheKeyForThisAndLaterRuns) {
    backEnd->Save("saving.slot1.coins", std::string("c"));
    backEnd->Delete("saving.slot1.coins");
    EXPECT_FALSE(backEnd->ChunkExists("saving.slot1.coins"));
    // The first check covers the running store; the restart shows that the key is gone from disk
    // too.
    Restart();
    EXPECT_FALSE(backEnd->ChunkExists("saving.slot1.coins"));
    Load("saving.slot1.coins");
    EXPECT_EQ(failed.all(), std::vector<std::string>{"saving.slot1.coins"});
}

TEST_F(PlatformSerializationPCTest, AFileThatCouldNotBeReadFailsItsLoadAndIsKeptUntilItCanBeRead) {
    // Written straight to the folder while the back end knows nothing of it; the new runtime then
    // meets the file at start-up.
    TempFolder::Write(File("saving.slot1.coins"), "c");
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    engine::Storage::SetRoot(temp.path());
    engine::Storage::FailNthOperation(2);  // the listing, then the one read
    PlayerPrefs::Initialize();
    Platform::Initialize();
    backEnd = Platform::serialization();
    // The back end belongs to the new runtime, so the recorders must be attached again. Initialize
    // is not called here, and loads and saves are answered all the same.
    loaded.Attach(backEnd->dataLoadedEvent());
    failed.Attach(backEnd->dataLoadFailedEvent());
    saved.Attach(backEnd->dataSavedEvent());
    // The earlier failure was spent during start-up. Without a second one this load would read the
    // file and succeed.
    engine::Storage::FailNthOperation(1);  // the load reads the file again, and fails again
    Load("saving.slot1.coins");
    EXPECT_EQ(failed.all(), std::vector<std::string>{"saving.slot1.coins"});
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be read; the load fails"), 1);

    // The owner played on from fresh state and saves: the stored game is not replaced.
    backEnd->Save("saving.slot1.coins", std::string("fresh"));
    // While the stored text is unread, a save of its key reports false and leaves the file alone;
    // writing "fresh" would have destroyed the "c" nobody had seen.
    EXPECT_EQ(saved.all(), std::vector<bool>{false});
    EXPECT_EQ(TempFolder::Read(File("saving.slot1.coins")), "c");
    EXPECT_TRUE(loaded.empty());  // nor was the fresh text answered as a load

    // Readable again: the next load reads the file, and saves write it from then on.
    Load("saving.slot1.coins");
    // The successful read lifts the block on the key, which is why the save after it reports true
    // and replaces "c" with "c2".
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.all().front(), (Loaded{"saving.slot1.coins", "c"}));
    backEnd->Save("saving.slot1.coins", std::string("c2"));
    EXPECT_EQ(saved.all(), (std::vector<bool>{false, true}));
    EXPECT_EQ(TempFolder::Read(File("saving.slot1.coins")), "c2");
}

}  // namespace
