/*
 * Checks the board itself: where its cells lie in the world, which crates and goals it takes in
 * when it starts, and what it finds on a cell afterwards. The board gathers the active crates and
 * goals below it in the first frame and snaps each to a cell. Whatever a test wants to be
 * gathered, moved or left out has to be arranged before that frame.
 */
#include "player/traversal/push_pull_grid.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "push_pull_world.h"

namespace push_pull_test {
namespace {

class PushPullGridTest : public PushPullWorld {};

// Compares each axis by itself with a small tolerance, since turning a board leaves rounding
// errors in its positions.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Cells are 2 apart. Cell (2, 1) lies 4 along local x and 2 along local z, which the turn makes -4
// in world z and +2 in world x.
TEST_F(PushPullGridTest, CellsLieAlongTheBoardsOwnAxesAtItsScale) {
    Board({3, 4}, {10, 1, 0}, 90);  // local x runs along world -z, local z along world +x
    ExpectNear(grid->IndicesToPostion(0, 0), {10, 1, 0});
    ExpectNear(grid->IndicesToPostion(2, 1), {10 + 2, 1, -4});
    ExpectNear(grid->IndicesToPostion(Vector2Int(1, 3)), {10 + 6, 1, -2});
}

// Positions are in the board's space. For A, 2.9 is nearer to 2 than to 4 and 5.2 nearer to 6 than
// to 4, so it takes column 1, row 3, and its height of 0.7 is lost. Being occupied does not rule a
// cell out, so B and C end up on the same one.
TEST_F(PushPullGridTest, AtStartEveryCrateAndGoalBelowTheBoardSnapsToItsNearestCell) {
    Board({4, 4}, {5, 0, 5});                         // unturned, so that the tie below is exact
    PushPullBox* a = Crate("A", {2.9f, 0.7f, 5.2f});  // nearest (1, 3)
    PushPullBox* b = Crate("B", {3.0f, 0, 3.0f});     // halfway between four cells: (1, 1) comes first
    PushPullBox* c = Crate("C", {2.1f, 0, 1.9f});     // also (1, 1): nothing separates them
    PushPullBox* far = Crate("Far", {40, 0, -40});    // off the board: its nearest cell, (3, 0)
    PushPullTrigger* goal = Goal(a, {0, 0});
    // Moved before the first frame, so the goal snaps from here and not from the cell it was made
    // on.
    goal->transform().SetLocalPosition({0.8f, 0, 6.9f});  // nearest (0, 3)
    StepFrames(1);

    EXPECT_EQ(a->currentCoords(), Vector2Int(1, 3));
    EXPECT_EQ(a->previousCoords(), Vector2Int(1, 3));
    EXPECT_FALSE(a->moving());
    EXPECT_EQ(a->parentGrid(), grid);
    ExpectNear(a->transform().position(), grid->IndicesToPostion(1, 3));  // height too
    EXPECT_EQ(b->currentCoords(), Vector2Int(1, 1));
    EXPECT_EQ(c->currentCoords(), Vector2Int(1, 1));
    EXPECT_EQ(far->currentCoords(), Vector2Int(3, 0));
    EXPECT_EQ(goal->currentCoords(), Vector2Int(0, 3));
    ExpectNear(goal->transform().position(), grid->IndicesToPostion(0, 3));

    EXPECT_EQ(grid->BoxAtCoords(1, 3), a);
    EXPECT_EQ(grid->BoxAtCoords(Vector2Int(1, 1)), b);  // the first found of the two
    EXPECT_EQ(grid->BoxAtCoords(2, 2), nullptr);
    ASSERT_EQ(grid->boxes().size(), 4u);
    EXPECT_EQ(grid->boxes()[0], a);
    EXPECT_EQ(grid->triggers().size(), 1u);
}

// The hidden crate is below the board but inactive, the loose one active but no longer below it.
// Either is enough to be left out.
TEST_F(PushPullGridTest, InactiveCratesAndCratesElsewhereAreNotTheBoards) {
    Board({3, 3});
    PushPullBox* hidden = CrateAt("Hidden", {1, 1});
    hidden->gameObject().SetActive(false);
    PushPullBox* loose = CrateAt("Loose", {2, 2});
    loose->transform().SetParent(nullptr);
    StepFrames(1);
    EXPECT_TRUE(grid->boxes().empty());
    EXPECT_EQ(loose->parentGrid(), nullptr);
    EXPECT_FALSE(loose->TryMove({-1, 0}, MoveType::Push));  // no board: it never moves
    EXPECT_EQ(grid->BoxAtCoords(2, 2), nullptr);
}

TEST_F(PushPullGridTest, ADestroyedCrateNoLongerStandsOnItsCell) {
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {1, 1});
    StepFrames(1);
    // The crate already had its cell, so this is about a lookup after its end and not about what
    // the board gathers.
    engine::Destroy(&crate->gameObject());
    StepFrames(1);
    EXPECT_EQ(grid->BoxAtCoords(1, 1), nullptr);
}

// Zero columns of three make no cell at all, so there is nothing to snap to. The crate keeps a
// null board, and the error names the board and its size.
TEST_F(PushPullGridTest, ABoardWithoutCellsSaysSoAndLeavesItsCratesOffIt) {
    Board({0, 3});
    PushPullBox* crate = CrateAt("Crate", {0, 0});
    StepFrames(1);
    EXPECT_EQ(crate->parentGrid(), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "PushPullGrid on \"Board\": its size (0, 3) has no cells"));
}

}  // namespace
}  // namespace push_pull_test
