// The puzzle room played from the main menu as
// `./run play --scene MainMenu --input-script app/thrum.input` plays it: a new game, the forest's
// puzzle-room door used, the room's course walked to its lever, and the door completed; then a second
// launch on the same save folder continues the game and finds the door still completed.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/puzzles/thrum_rooms.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/save_system_fixture.h"
#include "story/activities/thrum.h"
#include "story/activities/thrum_puzzle.h"
#include "support/shipped_script.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;

class ThrumRoomsTest : public veyran::testing::SaveSystemTest {
protected:
    void Launch(const std::string& text) {
        veyran::testing::PlayScriptText(text, "thrum");
        runtime->Boot("MainMenu");
    }
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    // The index of the first line holding `fragment`, or -1.
    int IndexOf(const std::string& fragment) const {
        const auto& lines = log.entries();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> StoredCompletedDoors() const {
        const std::map<std::string, std::string> files = SaveFiles();
        const auto found = files.find("saving.slot1.thrum.sav");
        std::string error;
        std::vector<std::string> notes;
        const auto record =
            SaveChunk::SavableValues::FromJson(found == files.end() ? "" : found->second, error, notes);
        return record ? record->GetStringArray(Thrum::kCompletedName)->values : std::vector<std::string>{};
    }
};

TEST_F(ThrumRoomsTest, TheForestDoorLeadsIntoARoomWhoseLeverCompletesItAndTheSaveKeepsItAcrossALaunch) {
    Launch(veyran::testing::ShippedScriptText("thrum.input"));
    PlayTo(32);
    EXPECT_EQ(RegionLoading::currentRegionScene(), "LordThrum");
    ASSERT_TRUE(ThrumPuzzle::inPuzzle());
    EXPECT_NE(IndexOf("Puzzle room \"Thrum/Room/thrum.forest\": the beat starts, 0.273 s a beat"), -1);

    PlayTo(52);
    const int dance = IndexOf("Jory dances across a tile");
    const int pause = IndexOf("Jory holds still (trance or teleport pause)");
    const int lever = IndexOf("Puzzle room: the lever is pulled; the room is finished");
    const int completed =
        IndexOf("Thrum door \"thrum.forest\" shows completed; 1 of 6 doors done in its region");
    EXPECT_NE(dance, -1);
    EXPECT_GT(pause, dance);
    EXPECT_GT(lever, pause);
    EXPECT_GT(completed, lever);
    EXPECT_EQ(RegionLoading::currentRegionScene(), "Overworld");
    EXPECT_FALSE(ThrumPuzzle::inPuzzle());
    EXPECT_EQ(StoredCompletedDoors(), std::vector<std::string>{"thrum.forest"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Relaunch();
    log.Clear();
    Launch("at 2 tap key Return\nat 3 tap key Return\n");  // the title screen, then Continue
    PlayTo(30);
    EXPECT_TRUE(Thrum::IsDoorComplete("thrum.forest"));
    EXPECT_EQ(Thrum::DoorsCompleteInRegion(Thrum::MissionZone::Forest), 1);
    EXPECT_NE(IndexOf("Thrum door \"thrum.forest\" shows completed"), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
