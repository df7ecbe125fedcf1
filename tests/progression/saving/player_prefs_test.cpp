/*
 * Checks a key-value text store held in memory and mirrored to one ".sav" file per key. Initialize
 * reads the folder into the buffer, SetString and GetString work on the buffer, and Save writes
 * the keys whose text or file no longer matches the last flush, while DeleteKey removes the file
 * at once. Failures are produced by numbering the storage layer's file operations and failing the
 * n-th, so those tests depend on the exact order of operations in a start or flush. Files that a
 * start should find must be in place before Start is called.
 */
#include "progression/saving/player_prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/storage/storage.h"
#include "engine/storage/temp_folder.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

namespace fs = std::filesystem;
using engine::LogLevel;
using veyran::testing::TempFolder;

// The store over a temporary persistent data folder. Restart tears the runtime down and starts a
// new one on the same folder, as the next run of the game would.
class PlayerPrefsTest : public veyran::testing::RuntimeTest {
protected:
    // The body runs after the members are constructed, so temp already has its path when root()
    // asks for it.
    PlayerPrefsTest() { engine::Storage::SetRoot(root()); }

    // Kept out of the constructor so that a test can first lay out files or arm a failure for the
    // start itself.
    void Start() { PlayerPrefs::Initialize(); }
    // The old runtime is gone before the new one is built, so the two never overlap. The root has
    // to be set again before Start, which reads the folder beneath it.
    void Restart() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        engine::Storage::SetRoot(root());
        Start();
    }
    // One level below the temporary folder, so that a file written outside the root would still
    // land where a test can see it.
    fs::path root() const { return temp.path() / "root"; }
    fs::path save() const { return root() / "Save"; }
    // Copied into an ordered map, so comparisons don't depend on the order in which the buffer
    // holds its keys.
    std::map<std::string, std::string> Memory() const {
        return {PlayerPrefs::buffer().begin(), PlayerPrefs::buffer().end()};
    }

    TempFolder temp;
};

TEST_F(PlayerPrefsTest, FirstStartCreatesTheFolderAndTheFlushWritesOneFilePerKey) {
    Start();
    EXPECT_TRUE(fs::is_directory(save()));
    EXPECT_TRUE(PlayerPrefs::buffer().empty());
    EXPECT_EQ(PlayerPrefs::dataPath(), root().string() + "/Save");

    ASSERT_TRUE(PlayerPrefs::SetString("saving.slot1.coins", "{\"coins\":3}"));
    ASSERT_TRUE(PlayerPrefs::SetString("slot", "saving.slots.slot1"));
    EXPECT_TRUE(TempFolder::Names(save()).empty());  // memory only until the flush
    ASSERT_TRUE(PlayerPrefs::Save());

    EXPECT_EQ(TempFolder::Names(save()), (std::set<std::string>{"saving.slot1.coins.sav", "slot.sav"}));
    EXPECT_EQ(TempFolder::Read(save() / "saving.slot1.coins.sav"), "{\"coins\":3}");
    EXPECT_EQ(TempFolder::Read(save() / "slot.sav"), "saving.slots.slot1");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, ANewRuntimeOnTheSameFolderReadsEveryKeyBack) {
    Start();
    // The texts include an empty one, quotes, UTF-8 sequences of two and four bytes and a trailing
    // newline; each must come back byte for byte.
    const std::map<std::string, std::string> saved{{"slot", "saving.slots.slot1"},
                                                   {"saving.slots.slot1", "coins,options"},
                                                   {"saving.slot1.coins", "{\"values\":[1.5]}"},
                                                   {"saving.slot1.options", ""},
                                                   {"saving.slot1.player", "caf\xC3\xA9 \xF0\x9F\x8E\xAE\n"}};
    for (const auto& [key, value] : saved) EXPECT_TRUE(PlayerPrefs::SetString(key, value)) << key;
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    EXPECT_EQ(Memory(), saved);
    EXPECT_EQ(PlayerPrefs::GetString("saving.slot1.coins", "none"), "{\"values\":[1.5]}");
    // An empty text is a stored value: its file has no content, yet the key must exist after the
    // restart.
    EXPECT_TRUE(PlayerPrefs::HasKey("saving.slot1.options"));
}

TEST_F(PlayerPrefsTest, AnExistingEmptyFolderGivesAnEmptyStore) {
    // The folder already exists this time, which the start must treat as success and not as a
    // failed creation.
    fs::create_directories(save());
    Start();
    EXPECT_TRUE(PlayerPrefs::buffer().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, AnAbsentKeyReadsAsTheCallersDefault) {
    Start();
    EXPECT_EQ(PlayerPrefs::GetString("missing", ""), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    // Asking with a default must not store that default under the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, AFlushOfAnEmptyStoreWritesNothing) {
    Start();
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(TempFolder::Names(save()).empty());
}

TEST_F(PlayerPrefsTest, OnlyRegularSavFilesBecomeKeysAndStrayEntriesAreNeverWrittenBack) {
    TempFolder::Write(save() / "saving.slot1.coins.sav", "real");
    TempFolder::Write(save() / "saving.slot1.coins.bak", "old copy");
    TempFolder::Write(save() / "saving.slot1.coins.sav.tmp", "interrupted");
    TempFolder::Write(save() / "notes.txt", "text");
    TempFolder::Write(save() / "bad key.sav", "spaced");
    TempFolder::Write(save() / ".sav", "no key");
    fs::create_directories(save() / "folder.sav");
    TempFolder::Write(temp.path() / "elsewhere", "outside");
    fs::create_symlink(temp.path() / "elsewhere", save() / "link.sav");
    // Taken before the start, so the later comparison shows both a stray file that was removed and
    // one that was added.
    std::set<std::string> expected = TempFolder::Names(save());
    expected.erase("saving.slot1.coins.sav.tmp");  // a leftover, cleared by the next write of its key

    Start();
    EXPECT_EQ(Memory(), (std::map<std::string, std::string>{{"saving.slot1.coins", "real"}}));
    // The four are "bad key.sav", ".sav", the directory "folder.sav" and the symbolic link
    // "link.sav". The ".bak", ".tmp" and ".txt" names don't end in ".sav" and get no such warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "ignored"), 4);  // the .sav names that are no key files

    ASSERT_TRUE(PlayerPrefs::SetString("saving.slot1.coins", "new"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::Names(save()), expected);
    EXPECT_EQ(TempFolder::Read(save() / "saving.slot1.coins.sav"), "new");
    EXPECT_EQ(TempFolder::Read(save() / "saving.slot1.coins.bak"), "old copy");
    // The link's target keeps its text, so the flush has not written through "link.sav".
    EXPECT_EQ(TempFolder::Read(temp.path() / "elsewhere"), "outside");
}

TEST_F(PlayerPrefsTest, DeletingAKeyRemovesItsFileSoItStaysGoneAfterARestart) {
    Start();
    ASSERT_TRUE(PlayerPrefs::SetString("saving.slot1.coins", "c"));
    ASSERT_TRUE(PlayerPrefs::SetString("saving.slot1.stats", "s"));
    ASSERT_TRUE(PlayerPrefs::Save());

    // No Save follows: the file must go with the call, or the next start would read the key back
    // from it.
    EXPECT_TRUE(PlayerPrefs::DeleteKey("saving.slot1.coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("saving.slot1.coins"));
    EXPECT_FALSE(fs::exists(save() / "saving.slot1.coins.sav"));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("never.saved"));  // nothing to remove is no failure

    Restart();
    EXPECT_EQ(Memory(), (std::map<std::string, std::string>{{"saving.slot1.stats", "s"}}));
    // As with a single key, the files are removed without a flush, which the restart then proves.
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    Restart();
    EXPECT_TRUE(PlayerPrefs::buffer().empty());
}

// Derives from the plain fixture so that the refused keys run against the same folder layout.
class PlayerPrefsBadKeyTest : public PlayerPrefsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayerPrefsBadKeyTest, IsRefusedWithALoggedErrorAndNamesNoFile) {
    Start();
    const std::string key = GetParam();
    EXPECT_FALSE(PlayerPrefs::IsValidKey(key));
    EXPECT_FALSE(PlayerPrefs::SetString(key, "text"));
    EXPECT_FALSE(PlayerPrefs::HasKey(key));
    // One error so far, from SetString; IsValidKey and HasKey answer false without logging.
    EXPECT_EQ(log.Count(LogLevel::Error, "is refused"), 1);
    EXPECT_FALSE(PlayerPrefs::SaveBuffer(key, "text"));
    EXPECT_FALSE(PlayerPrefs::DeleteKey(key));
    // SaveBuffer and DeleteKey add one error each, since every call that could touch a file checks
    // the key itself.
    EXPECT_EQ(log.Count(LogLevel::Error, "is refused"), 3);

    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(TempFolder::Names(save()).empty());
    // Checked level by level: "../escape", joined to the Save folder unchecked, would appear here
    // beside "Save", and a key climbing one step higher would appear beside "root".
    EXPECT_EQ(TempFolder::Names(root()), std::set<std::string>{"Save"});
    EXPECT_EQ(TempFolder::Names(temp.path()), std::set<std::string>{"root"});
}

// Single dots are fine, as in "saving.slot1.coins", but two in a row are refused even inside a
// name. The explicit length 5 keeps the NUL and the "x" after it; without it the string would end
// at "nul". The last key is one character over the longest allowed.
INSTANTIATE_TEST_SUITE_P(Keys, PlayerPrefsBadKeyTest,
                         ::testing::Values("", "..", "../escape", "a/b", "/abs", "a\\b", "a..b", "with space",
                                           "line\nbreak", "caf\xC3\xA9", std::string("nul\0x", 5),
                                           std::string(PlayerPrefs::kMaxKeyLength + 1, 'k')));

TEST_F(PlayerPrefsTest, AFailedWriteIsLoggedAndReportedAndKeepsThePreviousFile) {
    Start();
    ASSERT_TRUE(PlayerPrefs::SetString("saving.slot1.coins", "old"));
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(PlayerPrefs::SetString("saving.slot1.coins", "new"));
    engine::Storage::FailNthOperation(3);  // the write of the text
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "\"saving.slot1.coins\" is not saved"), 1);
    // The new text goes to a temporary file first and replaces the old one only when complete, so
    // a failure at this step leaves "old" untouched.
    EXPECT_EQ(TempFolder::Read(save() / "saving.slot1.coins.sav"), "old");
    // The temporary file of the failed write must be cleaned up as well.
    EXPECT_EQ(TempFolder::Names(save()), std::set<std::string>{"saving.slot1.coins.sav"});
}

TEST_F(PlayerPrefsTest, OneFailedFileDoesNotStopTheOthersOfTheFlush) {
    Start();
    ASSERT_TRUE(PlayerPrefs::SetString("a", "1"));
    ASSERT_TRUE(PlayerPrefs::SetString("b", "2"));
    engine::Storage::FailNthOperation(3);  // key "a" (flush order is key order)
    // The result covers the whole flush: one failed key makes it false even though "b" is written.
    // IsSaved tells which key it was.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(save() / "a.sav"));
    EXPECT_EQ(TempFolder::Read(save() / "b.sav"), "2");
    EXPECT_FALSE(PlayerPrefs::IsSaved("a"));
    EXPECT_TRUE(PlayerPrefs::IsSaved("b"));
    // A key that was never set counts as not saved, the same answer as for a failed one.
    EXPECT_FALSE(PlayerPrefs::IsSaved("never.set"));
}

TEST_F(PlayerPrefsTest, AFlushRewritesOnlyKeysWhoseTextChangedAndRetriesFailedOnes) {
    Start();
    ASSERT_TRUE(PlayerPrefs::SetString("a", "1"));
    ASSERT_TRUE(PlayerPrefs::SetString("b", "2"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // Also restarts the count, so the operations of the first flush are not included below.
    engine::Storage::FailNthOperation(0);  // only counts
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(engine::Storage::operationCount(), 0);  // nothing changed: no file touched

    ASSERT_TRUE(PlayerPrefs::SetString("b", "3"));
    // The third operation belongs to "b" only because "a" is unchanged and uses none; if "a" were
    // rewritten too, the failure would hit its file instead.
    engine::Storage::FailNthOperation(3);  // the write of "b"
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::Read(save() / "b.sav"), "2");
    // No SetString in between: a failed write must leave the key marked as unsaved, or this flush
    // would skip it and "2" would stay on disk.
    ASSERT_TRUE(PlayerPrefs::Save());  // the failed key is written again
    EXPECT_EQ(TempFolder::Read(save() / "b.sav"), "3");
    EXPECT_EQ(TempFolder::Read(save() / "a.sav"), "1");
}

// Something outside the store (a player, a cleaner, a sync tool) touches a key's file between two
// flushes while the key's text stays the same in memory.
struct BehindTheBack {
    // Becomes the suffix of the generated test's name, where GoogleTest accepts letters and digits
    // but no spaces.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything; all they get
    // is the file's path.
    void (*touch)(const fs::path& file);
};

class PlayerPrefsBehindTheBackTest : public PlayerPrefsTest,
                                     public ::testing::WithParamInterface<BehindTheBack> {};

TEST_P(PlayerPrefsBehindTheBackTest, TheNextFlushWritesTheKeysTextAgain) {
    Start();
    ASSERT_TRUE(PlayerPrefs::SetString("a", "12"));
    ASSERT_TRUE(PlayerPrefs::SetString("b", "34"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // Done after a successful flush, so the store believes "a" is saved and has to look at the
    // file to learn otherwise.
    GetParam().touch(save() / "a.sav");

    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::Read(save() / "a.sav"), "12");
    EXPECT_EQ(TempFolder::Read(save() / "b.sav"), "34");
    engine::Storage::FailNthOperation(0);  // only counts
    ASSERT_TRUE(PlayerPrefs::Save());
    // The repair must record the new file's state, or every later flush would write it again.
    // Looking at that state is not counted as an operation, since the count stays 0.
    EXPECT_EQ(engine::Storage::operationCount(), 0);  // repaired once, then left alone again
}

INSTANTIATE_TEST_SUITE_P(
    Touches, PlayerPrefsBehindTheBackTest,
    ::testing::Values(BehindTheBack{"Removed", [](const fs::path& file) { fs::remove(file); }},
                      BehindTheBack{"Rewritten",
                                    [](const fs::path& file) { TempFolder::Write(file, "a longer text"); }},
                      // Same size and the old time again: only the change time and the file's identity tell.
                      BehindTheBack{"EditedInPlaceKeepingSizeAndTime",
                                    [](const fs::path& file) {
                                        // "99" is as long as "12", so the size gives nothing away,
                                        // and the time is taken before the write in order to be
                                        // put back after it.
                                        const auto time = fs::last_write_time(file);
                                        TempFolder::Write(file, "99");
                                        fs::last_write_time(file, time);
                                    }},
                      BehindTheBack{"ReplacedByAnotherFile",
                                    [](const fs::path& file) {
                                        // Made in the same folder so that the rename stays within
                                        // one file system and simply takes the place of "a.sav".
                                        // Size and modification time match the old file, but it is
                                        // a different file.
                                        const fs::path other = file.parent_path() / "other";
                                        TempFolder::Write(other, "99");
                                        fs::last_write_time(other, fs::last_write_time(file));
                                        fs::rename(other, file);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsLoggedAndItsKeyLeftOut) {
    TempFolder::Write(save() / "a.sav", "1");
    TempFolder::Write(save() / "b.sav", "2");
    // Relies on files being read in name order, with the listing as operation 1 and "a.sav" as 2.
    engine::Storage::FailNthOperation(2);  // the listing, then the read of "a.sav"
    Start();
    // One unreadable file doesn't end the start; the remaining files are still loaded.
    EXPECT_EQ(Memory(), (std::map<std::string, std::string>{{"b", "2"}}));
    EXPECT_TRUE(PlayerPrefs::IsUnreadable("a"));
    EXPECT_EQ(log.Count(LogLevel::Error, "save file of \"a\" could not be read"), 1);
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverOverwrittenUntilItIsRead) {
    TempFolder::Write(save() / "a.sav", "the stored game");
    engine::Storage::FailNthOperation(2);  // the listing, then the read of "a.sav"
    Start();
    // Setting the key in memory is allowed; the protection applies to its file, when a flush comes
    // to write it.
    ASSERT_TRUE(PlayerPrefs::SetString("a", "fresh"));
    ASSERT_TRUE(PlayerPrefs::SetString("b", "2"));
    // False because of "a" alone; "b" is written in the same flush, as its file shows below.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());  // the second flush no more than the first
    EXPECT_EQ(TempFolder::Read(save() / "a.sav"), "the stored game");
    EXPECT_EQ(TempFolder::Read(save() / "b.sav"), "2");
    // One error per flush: the refusal is neither dropped nor silenced after the first.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"a\" is not saved: its save file could not be read"), 2);

    // A read that succeeds brings the stored text back over the fresh one and ends the protection.
    ASSERT_TRUE(PlayerPrefs::LoadBuffer("a.sav"));
    EXPECT_FALSE(PlayerPrefs::IsUnreadable("a"));
    EXPECT_EQ(PlayerPrefs::GetString("a"), "the stored game");
    ASSERT_TRUE(PlayerPrefs::SetString("a", "played on"));
    // With the stored text read and then deliberately changed, the file may be overwritten again.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::Read(save() / "a.sav"), "played on");
}

TEST_F(PlayerPrefsTest, AFileOverTheSizeLimitIsRefusedAndKeptLikeAnUnreadableOne) {
    TempFolder::Write(save() / "a.sav", "");
    // One byte over is the smallest size that must be refused.
    fs::resize_file(save() / "a.sav", PlayerPrefs::kMaxFileSize + 1);  // sparse: costs no disk
    TempFolder::Write(save() / "b.sav", "2");
    Start();
    EXPECT_EQ(Memory(), (std::map<std::string, std::string>{{"b", "2"}}));
    EXPECT_TRUE(PlayerPrefs::IsUnreadable("a"));
    EXPECT_EQ(log.Count(LogLevel::Error, "save file of \"a\" could not be read"), 1);

    ASSERT_TRUE(PlayerPrefs::SetString("a", "fresh"));
    EXPECT_FALSE(PlayerPrefs::Save());
    // The size shows that the file was left alone; writing "fresh" would have made it 5 bytes.
    EXPECT_EQ(fs::file_size(save() / "a.sav"), PlayerPrefs::kMaxFileSize + 1);
    // LoadBuffer takes the file's name, not the key. Its failure must leave the protection in
    // place, which the next flush confirms.
    EXPECT_FALSE(PlayerPrefs::LoadBuffer("a.sav"));  // still too large on the next try
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(fs::file_size(save() / "a.sav"), PlayerPrefs::kMaxFileSize + 1);
}

TEST_F(PlayerPrefsTest, AFileGoneBeforeItIsReadIsAMissingKeyNotAProtectedOne) {
    TempFolder::Write(save() / "a.sav", "1");
    Start();
    fs::remove(save() / "a.sav");
    // The load fails here too, but there is no stored text left to lose, so the key is not
    // protected and the next flush may create the file. It is logged as a warning, not an error.
    EXPECT_FALSE(PlayerPrefs::LoadBuffer("a.sav"));
    EXPECT_FALSE(PlayerPrefs::IsUnreadable("a"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "save file of \"a\" is gone"), 1);
    ASSERT_TRUE(PlayerPrefs::SetString("a", "2"));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::Read(save() / "a.sav"), "2");
}

TEST_F(PlayerPrefsTest, AFolderThatCannotBeMadeIsLoggedAndEverySaveReportsFailure) {
    // A regular file takes the root's place, so no Save folder can be created beneath it.
    TempFolder::Write(root(), "a file where the folder should be");
    Start();
    EXPECT_EQ(log.Count(LogLevel::Error, "save folder could not be created"), 1);
    // The store still works in memory without a folder; the failure shows when it is flushed.
    ASSERT_TRUE(PlayerPrefs::SetString("slot", "saving.slots.slot1"));
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "\"slot\" is not saved"), 1);
}

TEST_F(PlayerPrefsTest, ASaveFolderThatIsALinkIsNotWrittenThrough) {
    fs::create_directories(root());
    fs::create_directories(temp.path() / "elsewhere");
    // The target is a real, writable directory, so following the link would succeed; the start has
    // to refuse it for being a link.
    fs::create_symlink(temp.path() / "elsewhere", save());
    Start();
    EXPECT_EQ(log.Count(LogLevel::Error, "save folder could not be created"), 1);
    ASSERT_TRUE(PlayerPrefs::SetString("slot", "x"));
    EXPECT_FALSE(PlayerPrefs::Save());
    // Nothing may arrive at the far end of the link, neither a finished file nor a temporary one.
    EXPECT_TRUE(TempFolder::Names(temp.path() / "elsewhere").empty());
}

// A flush interrupted at any one of its file operations, as by a crash or a power cut, must leave
// every file with either its old or its new text; the next start then reads no torn text and no
// stray key, and its first flush repairs everything.
TEST_F(PlayerPrefsTest, AFlushInterruptedAtAnyFileOperationLeavesEachFileOldOrNew) {
    const std::map<std::string, std::string> oldTexts{{"saving.slot1.coins", R"({"intValues":[10]})"},
                                                      {"saving.slot1.stats", R"({"intValues":[1,2,3]})"},
                                                      {"slot", "saving.slots.slot1"}};
    // The cases differ on purpose: "coins" grows, "stats" shrinks, "trinkets" has no old file and
    // "slot" stays the same. A shorter text written over a longer one in place could leave its old
    // tail behind.
    const std::map<std::string, std::string> newTexts{{"saving.slot1.coins", R"({"intValues":[250000]})"},
                                                      {"saving.slot1.stats", R"({"intValues":[4]})"},
                                                      {"saving.slot1.trinkets", R"({"stringValues":["t"]})"},
                                                      {"slot", "saving.slots.slot1"}};
    // One folder per run: the old files on disk, the new texts in memory, then the flush.
    int run = 0;
    // Returns the folder, so the caller can start again on what the flush left there, and the
    // flush's result. A failAt of 0 lets every operation succeed and just counts them.
    const auto flushOnFreshFolder = [&](int failAt) {
        const fs::path folder = temp.path() / ("run" + std::to_string(run++));
        for (const auto& [key, text] : oldTexts) TempFolder::Write(folder / "Save" / (key + ".sav"), text);
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        engine::Storage::SetRoot(folder);
        Start();
        for (const auto& [key, text] : newTexts) PlayerPrefs::SetString(key, text);
        // Armed after the start and the SetString calls, so that operation 1 is the first of the
        // flush itself.
        engine::Storage::FailNthOperation(failAt, true);
        const bool saved = PlayerPrefs::Save();
        return std::pair{folder, saved};
    };

    const auto [counted, countedSaved] = flushOnFreshFolder(0);
    ASSERT_TRUE(countedSaved);
    // Read before the next run, which restarts the count.
    const int operations = engine::Storage::operationCount();
    // Three files are written with at least six operations each, so 18 is the least expected. A
    // lower count would mean that the loop below misses some points of interruption.
    ASSERT_GE(operations, 3 * 6);  // "slot" keeps its text, so its file is not rewritten

    // With 18 operations this makes 18 further runs, in folders "run1" to "run18"; "run0" was the
    // counting one.
    for (int failAt = 1; failAt <= operations; ++failAt) {
        SCOPED_TRACE("interrupted at file operation " + std::to_string(failAt));
        const auto [folder, saved] = flushOnFreshFolder(failAt);
        // Holds for the last operation too: a flush may not report success before all of its steps
        // are done.
        EXPECT_FALSE(saved);

        // A new runtime makes the texts below come from disk and not from the interrupted run's
        // memory.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        engine::Storage::SetRoot(folder);
        Start();
        for (const auto& [key, text] : Memory()) {
            // "trinkets" has no old text, so if present it must hold the new one. A stray key is
            // in neither map and fails the check below.
            const auto old = oldTexts.find(key);
            const auto fresh = newTexts.find(key);
            const bool isOld = old != oldTexts.end() && old->second == text;
            const bool isNew = fresh != newTexts.end() && fresh->second == text;
            EXPECT_TRUE(isOld || isNew) << key << " holds \"" << text << "\"";
        }
        // Only the old keys are required: "trinkets" may be absent if the interruption came before
        // its file was in place.
        for (const auto& [key, text] : oldTexts) EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key << " was lost";

        // The new texts were lost with the earlier runtime's memory, so they are set again before
        // the repairing flush.
        for (const auto& [key, text] : newTexts) PlayerPrefs::SetString(key, text);
        EXPECT_TRUE(PlayerPrefs::Save());
        for (const auto& [key, text] : newTexts)
            EXPECT_EQ(TempFolder::Read(folder / "Save" / (key + ".sav")), text) << key;
    }
}

}  // namespace
