/*
 * Runs Storage against real temporary folders and checks both the status it returns and what ends
 * up on disk. The fixture points Storage at one of two sibling folders, and the tests plant and
 * inspect files through std::filesystem and TempFolder, so Storage is not its own witness.
 * Storage's root and its failure injection are set through static calls, and so act on whatever
 * operation comes next. Paths and links that would lead out of the root are tried against the
 * operations in turn, and injected failures step through a write one operation at a time. The last
 * two tests build their own Runtime to see what becomes of the root when it ends.
 */
#include "engine/storage/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/temp_folder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using engine::StorageEntry;
using engine::StorageStatus;
using veyran::testing::PrintTo;
using veyran::testing::TempFolder;

// The root sits beside a folder "outside" that nothing may ever reach.
class StorageTest : public veyran::testing::RuntimeTest {
protected:
    // The member temp is already constructed when this body runs, so root() and outside() can use
    // it. Both folders exist before a test starts, which lets a test demand that they stay empty.
    StorageTest() {
        fs::create_directories(root());
        fs::create_directories(outside());
        Storage::SetRoot(root());
    }
    // Derived from temp and not from Storage::root(), so it still names this folder after a test
    // has called SetRoot with another one.
    fs::path root() const { return temp.path() / "root"; }
    fs::path outside() const { return temp.path() / "outside"; }

    TempFolder temp;
};

TEST_F(StorageTest, WrittenTextReadsBackByteForByte) {
    // Needed first, because WriteText does not create missing parent folders but reports NotFound.
    ASSERT_TRUE(Storage::CreateFolder("Save"));
    // Mixes a line break with characters of two, three and four UTF-8 bytes, so any conversion on
    // the way would change the bytes.
    const std::string text = "{\"a\":[1,2]}\n\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
    ASSERT_TRUE(Storage::WriteText("Save/one.sav", text));
    ASSERT_TRUE(Storage::WriteText("Save/empty.sav", ""));

    std::string read;
    ASSERT_TRUE(Storage::ReadText("Save/one.sav", read));
    EXPECT_EQ(read, text);
    EXPECT_EQ(TempFolder::Read(root() / "Save/one.sav"), text);  // no byte-order mark added
    // The string still holds the first file's text, so this also shows that reading an empty file
    // clears it.
    ASSERT_TRUE(Storage::ReadText("Save/empty.sav", read));
    EXPECT_EQ(read, "");
}

TEST_F(StorageTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    // The second text is far shorter than the first; writing over the old file without cutting it
    // would leave a tail of x.
    ASSERT_TRUE(Storage::WriteText("f.sav", std::string(5000, 'x')));
    ASSERT_TRUE(Storage::WriteText("f.sav", "short"));
    EXPECT_EQ(TempFolder::Read(root() / "f.sav"), "short");
    // Lists the whole folder, so a leftover temporary file would appear beside f.sav.
    EXPECT_EQ(TempFolder::Names(root()), std::set<std::string>{"f.sav"});
}

TEST_F(StorageTest, MissingFilesAndFoldersReportNotFound) {
    std::string read = "kept";
    EXPECT_EQ(Storage::ReadText("none.sav", read).status, StorageStatus::NotFound);
    // A failed read leaves the caller's string alone.
    EXPECT_EQ(read, "kept");
    EXPECT_EQ(Storage::WriteText("NoFolder/x.sav", "t").status, StorageStatus::NotFound);
    EXPECT_EQ(Storage::RemoveFile("none.sav").status, StorageStatus::NotFound);
    std::vector<StorageEntry> entries;
    EXPECT_EQ(Storage::ListFolder("NoFolder", entries).status, StorageStatus::NotFound);
    // The refused write must not have created the folder on the way.
    EXPECT_FALSE(fs::exists(root() / "NoFolder"));
}

TEST_F(StorageTest, AFileStampStaysUntilTheFileIsWrittenAgain) {
    ASSERT_TRUE(Storage::WriteText("f.sav", "one"));
    engine::StorageFileStamp first, again;
    ASSERT_TRUE(Storage::StampFile("f.sav", first));
    std::string read;
    ASSERT_TRUE(Storage::ReadText("f.sav", read));
    ASSERT_TRUE(Storage::StampFile("f.sav", again));
    EXPECT_EQ(again, first);
    // The size is counted in bytes: "one" has three.
    EXPECT_EQ(first.size, 3);

    ASSERT_TRUE(Storage::WriteText("f.sav", "one"));  // the same text, a new file
    ASSERT_TRUE(Storage::StampFile("f.sav", again));
    // Size and content are the same as before, so the stamp must hold something more that tells
    // the two files apart.
    EXPECT_NE(again, first);
    ASSERT_TRUE(Storage::CreateFolder("Folder"));
    EXPECT_EQ(Storage::StampFile("Folder", again).status, StorageStatus::NotFound);
    EXPECT_EQ(Storage::StampFile("none.sav", again).status, StorageStatus::NotFound);
}

TEST_F(StorageTest, CreateFolderMakesTheRootAndParentsAndAcceptsAnExistingFolder) {
    // Neither fresh nor root below it exists yet, so a single CreateFolder has to make four
    // levels: fresh, root, a and b.
    Storage::SetRoot(temp.path() / "fresh" / "root");
    ASSERT_TRUE(Storage::CreateFolder("a/b"));
    EXPECT_TRUE(Storage::FolderExists("a/b"));
    EXPECT_TRUE(Storage::CreateFolder("a/b"));
    // For folder operations the empty path means the root itself, whereas file operations refuse
    // it as invalid.
    EXPECT_TRUE(Storage::CreateFolder(""));
    EXPECT_TRUE(fs::is_directory(temp.path() / "fresh/root/a/b"));

    ASSERT_TRUE(Storage::WriteText("a/file", "t"));
    // The path is well formed but a file occupies it, hence Failed and not InvalidPath.
    const engine::StorageResult overFile = Storage::CreateFolder("a/file");
    EXPECT_EQ(overFile.status, StorageStatus::Failed);
    EXPECT_NE(overFile.message.find("not a folder"), std::string::npos);
}

TEST_F(StorageTest, ListingIsSortedByNameAndNamesEachKind) {
    // The entries are created out of order, so the sorted result cannot come from the order of
    // creation alone.
    ASSERT_TRUE(Storage::CreateFolder("Save/sub"));
    ASSERT_TRUE(Storage::WriteText("Save/b.sav", "b"));
    ASSERT_TRUE(Storage::WriteText("Save/a.sav", "a"));
    // Points at a folder, yet has to be listed as a Link: the entry is described without following
    // it.
    fs::create_symlink(outside(), root() / "Save/link");

    std::vector<StorageEntry> entries;
    ASSERT_TRUE(Storage::ListFolder("Save", entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "a.sav");
    EXPECT_EQ(entries[0].kind, StorageEntry::Kind::File);
    EXPECT_EQ(entries[1].name, "b.sav");
    // The kinds are mixed in one order by name; folders are not grouped apart from files.
    EXPECT_EQ(entries[2].name, "link");
    EXPECT_EQ(entries[2].kind, StorageEntry::Kind::Link);
    EXPECT_EQ(entries[3].name, "sub");
    EXPECT_EQ(entries[3].kind, StorageEntry::Kind::Folder);
}

// Uses WithParamInterface because StorageTest already brings in the test base class; TestWithParam
// would add a second one.
class StorageInvalidPathTest : public StorageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(StorageInvalidPathTest, IsRefusedAndTouchesNothing) {
    const std::string path = GetParam();
    std::string read = "kept";
    std::vector<StorageEntry> entries;
    EXPECT_FALSE(Storage::IsValidPath(path));
    EXPECT_EQ(Storage::WriteText(path, "text").status, StorageStatus::InvalidPath);
    EXPECT_EQ(Storage::ReadText(path, read).status, StorageStatus::InvalidPath);
    EXPECT_EQ(Storage::RemoveFile(path).status, StorageStatus::InvalidPath);
    engine::StorageFileStamp stamp;
    EXPECT_EQ(Storage::StampFile(path, stamp).status, StorageStatus::InvalidPath);
    // The empty path is a valid name for the root in folder operations, so only the file
    // operations above must refuse it.
    if (!path.empty()) {
        EXPECT_EQ(Storage::CreateFolder(path).status, StorageStatus::InvalidPath);
        EXPECT_EQ(Storage::ListFolder(path, entries).status, StorageStatus::InvalidPath);
    }
    EXPECT_EQ(read, "kept");
    // An error status alone is not enough. The root, the folder beside it and their parent are all
    // listed, so a file that landed one level up would be found too.
    EXPECT_TRUE(TempFolder::Names(root()).empty());
    EXPECT_TRUE(TempFolder::Names(outside()).empty());
    EXPECT_EQ(TempFolder::Names(temp.path()), (std::set<std::string>{"outside", "root"}));
}

// Covers absolute paths, steps upwards, "." and empty parts, a trailing slash and backslashes.
// "a/../../outside/x" enters a, climbs back to the root and then leaves it. The length 3 keeps the
// NUL in the last case; without it the string would be the valid path "a".
INSTANTIATE_TEST_SUITE_P(Paths, StorageInvalidPathTest,
                         ::testing::Values("", "/tmp/escape", "../outside/escape", "a/../../outside/x", "..",
                                           ".", "./a", "a//b", "a/", "a\\..\\b", std::string("a\0b", 3)));

TEST_F(StorageTest, LinksOnTheWayAreNeverFollowed) {
    // Save is itself the link, so each file path below has to pass through it to reach outside.
    fs::create_symlink(outside(), root() / "Save");
    TempFolder::Write(outside() / "secret.sav", "outside");

    std::string read;
    EXPECT_EQ(Storage::WriteText("Save/x.sav", "t").status, StorageStatus::InvalidPath);
    EXPECT_EQ(Storage::ReadText("Save/secret.sav", read).status, StorageStatus::InvalidPath);
    EXPECT_EQ(Storage::RemoveFile("Save/secret.sav").status, StorageStatus::InvalidPath);
    // The link's target is a folder, but the link does not count as one.
    EXPECT_FALSE(Storage::FolderExists("Save"));
    // Here the link is the last part of the path and not one on the way; it is treated like any
    // other thing that is in place but is not a folder, so the status is Failed.
    EXPECT_EQ(Storage::CreateFolder("Save").status, StorageStatus::Failed);
    EXPECT_EQ(TempFolder::Names(outside()), std::set<std::string>{"secret.sav"});
}

TEST_F(StorageTest, ALinkAsTheFileIsNeitherReadNorWrittenThrough) {
    TempFolder::Write(outside() / "target", "outside");
    fs::create_symlink(outside() / "target", root() / "f.sav");
    fs::create_symlink(outside() / "target", root() / "g.sav.tmp");  // planted at the temporary name

    std::string read;
    // With a link as the last part of the path the status is NotFound; InvalidPath is for a link
    // further up.
    EXPECT_EQ(Storage::ReadText("f.sav", read).status, StorageStatus::NotFound);
    EXPECT_FALSE(Storage::FileExists("f.sav"));
    engine::StorageFileStamp stamp;
    EXPECT_EQ(Storage::StampFile("f.sav", stamp).status, StorageStatus::NotFound);
    // Had the write opened g.sav.tmp through the planted link, its text would have landed in
    // target, which is checked below.
    ASSERT_TRUE(Storage::WriteText("g.sav", "mine"));
    ASSERT_TRUE(Storage::WriteText("f.sav", "mine"));  // replaces the link itself

    EXPECT_EQ(TempFolder::Read(outside() / "target"), "outside");
    // symlink_status looks at the entry itself. The ordinary status would follow a link and report
    // a regular file even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root() / "f.sav")));
    EXPECT_EQ(TempFolder::Read(root() / "g.sav"), "mine");
}

// The bytes are a std::string with an explicit length where needed, because UTF-16 and UTF-32 text
// contains NUL bytes.
struct EncodedText {
    const char* name;
    std::string bytes;
};

class StorageByteOrderMarkTest : public StorageTest, public ::testing::WithParamInterface<EncodedText> {};

// "hé€𝄞": one, two, three and four UTF-8 bytes; the last needs a surrogate pair in UTF-16.
TEST_P(StorageByteOrderMarkTest, DecidesTheEncodingAndIsDropped) {
    // Written without Storage, so that the file holds exactly these bytes, mark included.
    TempFolder::Write(root() / "t.sav", GetParam().bytes);
    std::string read;
    ASSERT_TRUE(Storage::ReadText("t.sav", read));
    EXPECT_EQ(read, "h\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E");
}

// The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE, so the longer mark
// has to be tried first. In UTF-16 the last character, U+1D11E, loses 0x10000 to give 0xD11E; its
// upper bits, 0x34, make D834 and its lower ten, 0x11E, make DD1E. The lengths count the mark: 2 +
// 2 + 2 + 2 + 4 = 12 bytes for UTF-16 and 5 * 4 = 20 for UTF-32.
INSTANTIATE_TEST_SUITE_P(
    Encodings, StorageByteOrderMarkTest,
    ::testing::Values(
        EncodedText{"Utf8NoMark", "h\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
        EncodedText{"Utf8", "\xEF\xBB\xBFh\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
        EncodedText{"Utf16Le", std::string("\xFF\xFEh\0\xE9\0\xAC\x20\x34\xD8\x1E\xDD", 12)},
        EncodedText{"Utf16Be", std::string("\xFE\xFF\0h\0\xE9\x20\xAC\xD8\x34\xDD\x1E", 12)},
        EncodedText{"Utf32Le", std::string("\xFF\xFE\0\0h\0\0\0\xE9\0\0\0\xAC\x20\0\0\x1E\xD1\x01\0", 20)},
        EncodedText{"Utf32Be", std::string("\0\0\xFE\xFF\0\0\0h\0\0\0\xE9\0\0\x20\xAC\0\x01\xD1\x1E", 20)}),
    veyran::testing::CaseName());

TEST_F(StorageTest, AFileOverTheReadLimitIsRefusedUnreadAndTheCallersTextKept) {
    TempFolder::Write(root() / "eight.sav", "12345678");
    TempFolder::Write(root() / "nine.sav", "123456789");
    std::string read = "kept";
    // The limit is inclusive: eight bytes pass a limit of 8, and nine do not.
    ASSERT_TRUE(Storage::ReadText("eight.sav", read, 8));
    EXPECT_EQ(read, "12345678");
    read = "kept";
    const engine::StorageResult over = Storage::ReadText("nine.sav", read, 8);
    EXPECT_EQ(over.status, StorageStatus::TooLarge);
    EXPECT_NE(over.message.find("9 bytes, more than the 8"), std::string::npos) << over.message;
    EXPECT_EQ(read, "kept");

    // A sparse file announces a size it never occupies: refused at once with the default limit.
    TempFolder::Write(root() / "huge.sav", "");
    // 100 << 30 bytes is 100 GiB; the uintmax_t operand keeps the shift from overflowing an int.
    fs::resize_file(root() / "huge.sav", uintmax_t{100} << 30);
    EXPECT_EQ(Storage::ReadText("huge.sav", read).status, StorageStatus::TooLarge);
    EXPECT_EQ(read, "kept");
    EXPECT_EQ(fs::file_size(root() / "huge.sav"), uintmax_t{100} << 30);
}

// A named pipe nobody writes would hold a waiting open for ever; a folder is no file either.
TEST_F(StorageTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    // Opening a pipe for reading normally blocks until a writer appears, so a wrong open would
    // hang this test and not merely fail it.
    ASSERT_EQ(mkfifo((root() / "pipe.sav").c_str(), 0600), 0);
    fs::create_directories(root() / "folder.sav");
    for (const char* name : {"pipe.sav", "folder.sav"}) {
        std::string read = "kept";
        const engine::StorageResult refused = Storage::ReadText(name, read);
        EXPECT_EQ(refused.status, StorageStatus::NotFound) << name;
        EXPECT_NE(refused.message.find("is not a regular file"), std::string::npos) << refused.message;
        EXPECT_EQ(read, "kept") << name;
    }
}

TEST_F(StorageTest, AnInjectedFailureFailsThatOperationOnlyAndKeepsThePreviousText) {
    ASSERT_TRUE(Storage::WriteText("f.sav", "old"));
    // Zero fails nothing but restarts the count, so operationCount() below gives the number of
    // steps in a single WriteText.
    Storage::FailNthOperation(0);
    ASSERT_TRUE(Storage::WriteText("f.sav", "counting"));
    const int operations = Storage::operationCount();
    // Guards the loop below, which would prove little if the write were counted as only a step or
    // two.
    ASSERT_GT(operations, 3);
    ASSERT_TRUE(Storage::WriteText("f.sav", "old"));

    for (int nth = 1; nth <= operations; ++nth) {
        SCOPED_TRACE(nth);
        Storage::FailNthOperation(nth);
        // Longer than "old" and different from its first letter, so a partly written file would
        // match neither accepted text.
        const engine::StorageResult result = Storage::WriteText("f.sav", "a much longer new text");
        EXPECT_EQ(result.status, StorageStatus::Failed);
        EXPECT_NE(result.message.find("interrupted"), std::string::npos);
        const std::string now = TempFolder::Read(root() / "f.sav");
        // Only the last step, after the rename, can fail with the new text in place.
        EXPECT_TRUE(now == "old" || (nth == operations && now == "a much longer new text")) << now;
        // Shows that the failure struck only once, and puts "old" back as the starting point for
        // the next round.
        ASSERT_TRUE(Storage::WriteText("f.sav", "old"));  // the next operations go through again
    }
}

TEST_F(StorageTest, AnInjectedCrashFailsEveryLaterOperation) {
    // With true as the second argument the failure lasts: everything after the first operation
    // fails too, as if the process had died there.
    Storage::FailNthOperation(1, true);
    EXPECT_FALSE(Storage::WriteText("f.sav", "t"));
    EXPECT_FALSE(Storage::CreateFolder("Save"));
    std::string read;
    EXPECT_FALSE(Storage::ReadText("f.sav", read));
    EXPECT_TRUE(TempFolder::Names(root()).empty());
}

// Uses no fixture, since the Runtime has to end in the middle of the test.
TEST(StorageRootTest, DefaultsToATemporaryFolderRemovedWithTheRuntime) {
    // Declared outside the block, so the path is still known once the Runtime is gone.
    fs::path root;
    {
        // Declared before the Runtime and therefore destroyed after it, so the log is still being
        // captured while the Runtime shuts down.
        engine::LogCapture log;
        engine::Runtime runtime;
        root = Storage::root();
        ASSERT_TRUE(Storage::CreateFolder("Save"));
        ASSERT_TRUE(Storage::WriteText("Save/x.sav", "t"));
        EXPECT_TRUE(fs::is_regular_file(root / "Save/x.sav"));
        EXPECT_NE(root.filename().string().find("veyran-storage-"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(root));
}

TEST(StorageRootTest, ASetRootOutlivesTheRuntime) {
    TempFolder temp;
    {
        engine::LogCapture log;
        engine::Runtime runtime;
        // The trailing slash must be dropped: as filesystem paths "play-save/" and "play-save" do
        // not compare equal.
        Storage::SetRoot(temp.path() / "play-save/");
        EXPECT_EQ(Storage::root(), temp.path() / "play-save");
        ASSERT_TRUE(Storage::CreateFolder("Save"));
    }
    // Only the default root is removed with the Runtime; a folder chosen through SetRoot keeps its
    // content.
    EXPECT_TRUE(fs::is_directory(temp.path() / "play-save/Save"));
}

}  // namespace
