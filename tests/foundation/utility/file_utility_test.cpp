/*
 * Checks that FileUtility::ReplaceFileContents copies a file out of the data folder into the
 * folder above it, and refuses paths that lead elsewhere. Each test works on real files in its own
 * temporary tree, which SetUp builds and TearDown deletes. The source path is appended to the data
 * folder and the destination path to that folder's parent, so the two arguments start from
 * different places. Refusals are judged by the return value, the logged error and what is left on
 * disk.
 */
#include "foundation/utility/file_utility.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "support/printers.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using veyran::testing::PrintTo;

// A throw-away project folder with its data folder inside: <tmp>/project/Data.
class FileUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("veyran_file_utility_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, so the tests start from
        // a known tree.
        fs::remove_all(root);
        project = root / "project";
        data = project / "Data";
        fs::create_directories(data / "Config");
        Write(data / "Config" / "build.txt", "new build settings");
    }
    void TearDown() override { fs::remove_all(root); }

    // Opening the stream truncates an existing file, and the temporary stream closes at the end of
    // the statement, so the text is on disk before the next line runs.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // A file that cannot be opened reads as an empty string, so a missing file fails a comparison
    // with expected text instead of throwing.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    engine::LogCapture log;
    fs::path root, project, data;
};

TEST_F(FileUtilityTest, CopiesFromTheDataFolderIntoItsParentReplacingOldContent) {
    // The old text is longer than the new one, so writing over it without truncation would leave a
    // tail behind and fail the comparison.
    Write(project / "build.txt", "old settings that were much longer than the new ones");
    EXPECT_TRUE(FileUtility::ReplaceFileContents(data, "/Config/build.txt", "/build.txt"));
    EXPECT_EQ(Read(project / "build.txt"), "new build settings");
    // No temporary file may stay beside the destination after a successful copy.
    EXPECT_FALSE(fs::exists(project / "build.txt.tmp"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FileUtilityTest, CreatesTheDestinationFileWhenMissing) {
    // The destination starts from the project folder, so reaching back into the data folder takes
    // the /Data prefix.
    EXPECT_TRUE(FileUtility::ReplaceFileContents(data, "/Config/build.txt", "/Data/Config/copy.txt"));
    EXPECT_EQ(Read(data / "Config" / "copy.txt"), "new build settings");
}

struct EscapeCase {
    const char* name;
    const char* source;
    const char* dest;
    const char* message;
};

// Adds parameters to the existing fixture through WithParamInterface, so the escape cases get the
// same folders and log capture as the plain tests.
class FileUtilityEscapeTest : public FileUtilityTest, public ::testing::WithParamInterface<EscapeCase> {};

// Every file under the throw-away root with its text.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        // Folders are recorded too, under a marker text, so a folder created by a refused call
        // shows up as a difference.
        files[fs::relative(entry.path(), root).string()] = entry.is_regular_file() ? text.str() : "<folder>";
    }
    return files;
}

TEST_P(FileUtilityEscapeTest, PathsLeavingTheirFolderWriteNothing) {
    const EscapeCase& c = GetParam();
    Write(root / "outside.txt", "keep");
    // Siblings whose names start with the folders' own: a text prefix test would let them in.
    fs::create_directories(root / "projectX");
    fs::create_directories(project / "DataX");
    Write(project / "DataX" / "secret.txt", "beside the data folder");
    // Taken after the setup writes, so a later difference can come only from the call under test.
    const auto before = Tree(root);
    EXPECT_FALSE(FileUtility::ReplaceFileContents(data, c.source, c.dest));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.name;
    // Comparing the whole tree also catches stray temporary files and writes to places the case
    // did not name.
    EXPECT_EQ(Tree(root), before);
}

// The paths are joined as text and then resolved: /Data/../../outside.txt climbs from project/Data
// to the root and lands on outside.txt, while X/build.txt without a leading separator becomes
// projectX/build.txt. A lone separator names the folder itself, which is no file inside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileUtilityEscapeTest,
    ::testing::Values(
        EscapeCase{"DestUpAndOut", "/Config/build.txt", "/../outside.txt", "does not lie inside the folder"},
        EscapeCase{"DestDeepTraversal", "/Config/build.txt", "/Data/../../outside.txt",
                   "does not lie inside the folder"},
        EscapeCase{"DestNoSeparator", "/Config/build.txt", "x.txt", "does not lie inside the folder"},
        EscapeCase{"DestIsTheFolder", "/Config/build.txt", "/", "does not lie inside the folder"},
        EscapeCase{"SourceUpAndOut", "/../../outside.txt", "/../outside.txt",
                   "does not lie inside the data folder"},
        EscapeCase{"SourceBesideData", "/../build.txt", "/copy.txt", "does not lie inside the data folder"},
        EscapeCase{"DestInASiblingFolder", "/Config/build.txt", "/../projectX/build.txt",
                   "does not lie inside the folder"},
        EscapeCase{"DestSharingTheFoldersName", "/Config/build.txt", "X/build.txt",
                   "does not lie inside the folder"},
        EscapeCase{"SourceInASiblingFolder", "/../DataX/secret.txt", "/copy.txt",
                   "does not lie inside the data folder"},
        EscapeCase{"SourceSharingTheFoldersName", "X/secret.txt", "/copy.txt",
                   "does not lie inside the data folder"}),
    veyran::testing::CaseName());

TEST_F(FileUtilityTest, SymbolicLinkOutOfTheFolderIsRefused) {
    Write(root / "outside.txt", "keep");
    // The link's own path lies inside the project, so the escape shows only once the link is
    // resolved to its target.
    fs::create_symlink(root / "outside.txt", project / "link.txt");
    EXPECT_FALSE(FileUtility::ReplaceFileContents(data, "/Config/build.txt", "/link.txt"));
    EXPECT_EQ(Read(root / "outside.txt"), "keep");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not lie inside the folder"));
}

TEST_F(FileUtilityTest, MissingSourceLeavesTheDestinationAlone) {
    Write(project / "build.txt", "old");
    EXPECT_FALSE(FileUtility::ReplaceFileContents(data, "/Config/missing.txt", "/build.txt"));
    // The old text has to survive, so the destination may not be opened for writing before the
    // source has been read.
    EXPECT_EQ(Read(project / "build.txt"), "old");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
}

TEST_F(FileUtilityTest, MissingDestinationFolderIsReportedNotCreated) {
    EXPECT_FALSE(FileUtility::ReplaceFileContents(data, "/Config/build.txt", "/NoSuchFolder/build.txt"));
    // A mistyped folder has to show up as an error, not as a new directory.
    EXPECT_FALSE(fs::exists(project / "NoSuchFolder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the destination folder"));
}

}  // namespace
