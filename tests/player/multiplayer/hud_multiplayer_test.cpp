/*
 * Checks how a player's HUD is fitted to his share of the screen, by reading the four offsets of
 * its rectangle after one SetUIScaling call. The last test covers a HUD that has no rectangles to
 * lay out.
 */
#include "player/multiplayer/hud_multiplayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "support/printers.h"
#include "two_player_world.h"

namespace {

using two_player_test::TwoPlayerWorld;
using veyran::testing::PrintTo;

struct LayoutCase {
    const char* name;
    int numPlayers;
    int playerIndex;
    std::vector<float> offsets;  // min x, min y, max x, max y
};

class HudLayoutTest : public TwoPlayerWorld, public ::testing::WithParamInterface<LayoutCase> {};

// Starting from an off-screen layout, so that "changes nothing" shows.
TEST_P(HudLayoutTest, LaysTheHudOutForItsShareOfTheScreen) {
    const LayoutCase& c = GetParam();
    engine::Screen::SetResolution(1600, 900);
    engine::GameObject* hud = engine::Instantiate(*globals->hudPlayerTwoPrefab.Get());
    auto* layout = hud->GetComponentInChildren<HUD_Multiplayer>();
    auto* scaler = layout->GetComponent<engine::RectTransform>();
    // Leaves the offsets at {10000, 0, 0, 0}. The two cases that change nothing expect to find
    // them again, and the other three must overwrite them.
    layout->DisableUI();

    layout->SetUIScaling(c.numPlayers, c.playerIndex);
    EXPECT_EQ((std::vector<float>{scaler->offsetMin().x, scaler->offsetMin().y, scaler->offsetMax().x,
                                  scaler->offsetMax().y}),
              c.offsets);
}

// Half of the 1600 wide screen is 800. The lead's right edge moves in by -800, the second player's
// left edge by 800.
INSTANTIATE_TEST_SUITE_P(Cases, HudLayoutTest,
                         ::testing::Values(LayoutCase{"OnePlayerWholeScreen", 1, 0, {0, 0, 0, 0}},
                                           LayoutCase{"LeadLeftHalf", 2, 0, {0, 0, -800, 0}},
                                           LayoutCase{"SecondRightHalf", 2, 1, {800, 0, 0, 0}},
                                           LayoutCase{"ThreePlayersChangeNothing", 3, 0, {10000, 0, 0, 0}},
                                           LayoutCase{"UnknownIndexChangesNothing", 2, 2, {10000, 0, 0, 0}}),
                         veyran::testing::CaseName());

TEST_F(TwoPlayerWorld, HudWithoutItsRectanglesIsReportedOnce) {
    auto* layout = engine::GameObject::Create("Bare")->AddComponent<HUD_Multiplayer>();
    layout->SetUIScaling(1, 0);
    // This asks for a different layout, yet must not add a second error.
    layout->SetUIScaling(2, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "HUD_Multiplayer on \"Bare\" has no canvas"), 1);
}

}  // namespace
