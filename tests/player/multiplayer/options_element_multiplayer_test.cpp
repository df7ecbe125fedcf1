/*
 * Checks the options row that turns two-player mode on and off. Input sent to the row must change
 * the mode at once, while the second player's spawn still waits for the pause menu to close. At
 * its start the row shows the live mode and ignores the stored value, so loading a save cannot
 * begin or end two-player play.
 */
#include "player/multiplayer/options_element_multiplayer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/printers.h"
#include "two_player_world.h"
#include "ui/menus/game_menu.h"

namespace {

using two_player_test::TwoPlayerWorld;
using veyran::testing::PrintTo;

class MultiplayerRowTest : public TwoPlayerWorld {
protected:
    // A row that has read `stored` from the options chunk before its first frame.
    OptionsElement_Multiplayer* MakeRow(bool stored) {
        auto* row = engine::GameObject::Create("Row")->AddComponent<OptionsElement_Multiplayer>();
        // The id is the key under which Load looks up the value, so it is set first and matches
        // the key written into `values`.
        row->SetSavableValuesId("multiplayer");
        SaveChunk::SavableValues values;
        values.SetBool("multiplayer", stored);
        row->Load(values);
        return row;
    }
};

TEST_F(MultiplayerRowTest, JoinFromTheOptionsInsideThePauseMenuSpawnsWhenTheMenuCloses) {
    MakeLead();
    StepFrames(1);
    engine::GameObject* menu = engine::GameObject::Create("GameMenu");
    menu->AddComponent<GameMenu>();
    OptionsElement_Multiplayer* row = MakeRow(false);
    StepFrames(1);

    row->ReceiveSelect();
    EXPECT_TRUE(Multiplayer::multiplayer());
    StepFrames(3);
    // The mode is already on, but the open menu holds the spawn back.
    EXPECT_EQ(Multiplayer::player2Object(), nullptr);
    engine::Destroy(menu);
    StepFrames(2);
    EXPECT_NE(Multiplayer::player2Object(), nullptr);

    // The same row turns the mode off again, with no frame needed.
    row->ReceiveRight();
    EXPECT_FALSE(Multiplayer::multiplayer());
}

// `stored` is what the save holds and `live` is the mode at the row's start, which is also the
// expected result.
struct StartCase {
    const char* name;
    bool stored;
    bool live;
};

class MultiplayerRowStartTest : public MultiplayerRowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MultiplayerRowStartTest, RowStartsShowingTheLiveModeWhateverWasStored) {
    const StartCase& c = GetParam();
    // The mode is set before the row exists, so the row meets it in its first frame.
    if (c.live) Multiplayer::BeginMultiplayer();
    OptionsElement_Multiplayer* row = MakeRow(c.stored);
    StepFrames(1);
    EXPECT_EQ(row->toggleIsActive(), c.live);
    EXPECT_EQ(Multiplayer::multiplayer(), c.live);
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiplayerRowStartTest,
                         ::testing::Values(StartCase{"StoredOnLiveOff", true, false},
                                           StartCase{"StoredOffLiveOn", false, true},
                                           StartCase{"StoredOnLiveOn", true, true}),
                         veyran::testing::CaseName());

}  // namespace
