#include "ui/menus/offset_grid_layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using veyran::testing::PrintTo;
using Axis = OffsetGridLayoutGroup::Axis;
using Constraint = OffsetGridLayoutGroup::Constraint;

// Left and top edges of a placed child, in pixels from its parent's left and top edges.
struct Spot {
    float left, top;
    friend bool operator==(const Spot&, const Spot&) = default;
    friend void PrintTo(const Spot& s, std::ostream* os) { *os << "(" << s.left << ", " << s.top << ")"; }
};

// A 400 x 300 panel at the screen's lower-left corner with the grid on it; cells of 50 x 40 with
// 10 x 5 between them.
class OffsetGridLayoutGroupTest : public veyran::testing::RuntimeTest {
protected:
    GameObject* panel = GameObject::Create("Panel");
    RectTransform* panelRect = panel->AddComponent<RectTransform>();
    OffsetGridLayoutGroup* grid = panel->AddComponent<OffsetGridLayoutGroup>();
    std::vector<RectTransform*> cells;

    void SetUp() override {
        panelRect->SetAnchorMin({0, 0});
        panelRect->SetAnchorMax({0, 0});
        panelRect->SetOffsetMax({400, 300});
        grid->SetCellSize({50, 40});
        grid->SetSpacing({10, 5});
    }

    void AddCells(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* cell = GameObject::Create("Cell" + std::to_string(i));
            cell->transform().SetParent(&panel->transform(), false);
            cells.push_back(cell->AddComponent<RectTransform>());
        }
    }

    static Spot SpotOf(const RectTransform& cell) {
        const RectTransform::Rect box = cell.rect();
        return {box.x, 300 - (box.y + box.height)};
    }
    std::vector<Spot> Spots() const {
        std::vector<Spot> spots;
        for (const RectTransform* cell : cells) spots.push_back(SpotOf(*cell));
        return spots;
    }
};

TEST_F(OffsetGridLayoutGroupTest, TheSecondRowOfEachPairIsShiftedSidewaysAndEveryCellTakesTheCellSize) {
    grid->SetConstraint(Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetPadding({.left = 7, .right = 0, .top = 4, .bottom = 0});
    AddCells(8);
    StepFrames(1);

    // Rows are 45 apart; the shifted row starts 25 further right; the third row is not shifted.
    EXPECT_EQ(Spots(), (std::vector<Spot>{
                           {7, 4}, {67, 4}, {127, 4}, {32, 49}, {92, 49}, {152, 49}, {7, 94}, {67, 94}}));
    for (const RectTransform* cell : cells) {
        EXPECT_FLOAT_EQ(cell->rect().width, 50);
        EXPECT_FLOAT_EQ(cell->rect().height, 40);
    }

    // A different shift, and back to none: a plain grid.
    grid->SetOffsetDistance(0);
    StepFrames(1);
    EXPECT_EQ(SpotOf(*cells[3]), (Spot{7, 49}));
}

TEST_F(OffsetGridLayoutGroupTest, APositiveDownwardStepMakesAStairOfCells) {
    grid->SetConstraint(Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetOffsetDistance(0);
    grid->SetOffsetDistanceY(15);
    AddCells(3);
    grid->Rebuild();

    // Below one whole row, then 15 further down per cell; the pairs still set the sideways shift
    // (a row of one: every second cell is shifted by the offset distance, here 0).
    EXPECT_EQ(Spots(), (std::vector<Spot>{{0, 45}, {0, 60}, {0, 75}}));
}

struct SizeCase {
    std::string name;
    Constraint constraint;
    int count;
    int children;
    float minWidth, preferredWidth, height;
};

class OffsetGridSizes : public OffsetGridLayoutGroupTest, public ::testing::WithParamInterface<SizeCase> {};

// Padding 10 left and right, 6 top and bottom; a column is 60 wide (the last one 50), a row 45 high
// (the last one 40).
TEST_P(OffsetGridSizes, ReportsTheSizeTheCellsNeed) {
    const SizeCase& c = GetParam();
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.count);
    grid->SetPadding({.left = 10, .right = 10, .top = 6, .bottom = 6});
    AddCells(c.children);
    grid->Rebuild();

    EXPECT_FLOAT_EQ(grid->minWidth(), c.minWidth);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), c.preferredWidth);
    EXPECT_FLOAT_EQ(grid->minHeight(), c.height);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    OffsetGridLayoutGroup, OffsetGridSizes,
    ::testing::Values(
        // 4 columns; 10 cells fill 3 rows.
        SizeCase{"FixedColumns", Constraint::FixedColumnCount, 4, 10, 20 + 230, 20 + 230, 12 + 130},
        // 9 cells in 3 columns make exactly 3 rows, not 4.
        SizeCase{"FixedColumnsWholeRows", Constraint::FixedColumnCount, 3, 9, 20 + 170, 20 + 170, 12 + 130},
        // 3 rows; 10 cells need 4 columns.
        SizeCase{"FixedRows", Constraint::FixedRowCount, 3, 10, 20 + 230, 20 + 230, 12 + 130},
        // At least one column, ideally ceil(sqrt(10)) = 4; the 380 inner pixels fit 6 columns: 2 rows.
        SizeCase{"Flexible", Constraint::Flexible, 2, 10, 20 + 50, 20 + 230, 12 + 85}),
    veyran::testing::CaseName());

struct PlacementCase {
    std::string name;
    Constraint constraint;
    int count;
    Axis axis;
    engine::TextAnchor alignment;
    int children;
    std::vector<Spot> spots;
};

class OffsetGridPlacement : public OffsetGridLayoutGroupTest,
                            public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(OffsetGridPlacement, PlacesTheBlockRowByRowFromTheTopLeft) {
    const PlacementCase& c = GetParam();
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.count);
    grid->SetStartAxis(c.axis);
    grid->SetChildAlignment(c.alignment);
    grid->SetStartCorner(OffsetGridLayoutGroup::Corner::LowerRight);  // moves nothing
    AddCells(c.children);
    grid->Rebuild();

    EXPECT_EQ(Spots(), c.spots);
}

INSTANTIATE_TEST_SUITE_P(
    OffsetGridLayoutGroup, OffsetGridPlacement,
    ::testing::Values(
        // Vertical start axis: a row is as long as the row count (2), so 6 cells make 3 rows of 2.
        PlacementCase{"VerticalAxisRowsAsLongAsTheRowCount",
                      Constraint::FixedRowCount,
                      2,
                      Axis::Vertical,
                      engine::TextAnchor::UpperLeft,
                      6,
                      {{0, 0}, {60, 0}, {25, 45}, {85, 45}, {0, 90}, {60, 90}}},
        // Two cells of a 4-column grid form a block 110 wide: centred, 145 from the left and 130
        // from the top of the 400 x 300 panel.
        PlacementCase{"CentredBlockOfTwo",
                      Constraint::FixedColumnCount,
                      4,
                      Axis::Horizontal,
                      engine::TextAnchor::MiddleCenter,
                      2,
                      {{145, 130}, {205, 130}}},
        // Flexible: 6 columns fit in 400 pixels; the seventh cell starts the shifted row.
        PlacementCase{"FlexibleFillsTheWidth",
                      Constraint::Flexible,
                      2,
                      Axis::Horizontal,
                      engine::TextAnchor::UpperLeft,
                      7,
                      {{0, 0}, {60, 0}, {120, 0}, {180, 0}, {240, 0}, {300, 0}, {25, 45}}}),
    veyran::testing::CaseName());

TEST_F(OffsetGridLayoutGroupTest, SettersMarkTheLayoutOnlyOnAChangeAndTheCountIsAtLeastOne) {
    grid->Rebuild();
    ASSERT_FALSE(grid->dirty());

    grid->SetCellSize({50, 40});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(Constraint::Flexible);
    grid->SetConstraintCount(2);
    grid->SetStartAxis(Axis::Horizontal);
    grid->SetStartCorner(OffsetGridLayoutGroup::Corner::UpperLeft);
    EXPECT_FALSE(grid->dirty());

    grid->SetConstraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
    EXPECT_TRUE(grid->dirty());

    grid->Rebuild();
    grid->SetConstraintCount(-3);  // 1 already: no change
    EXPECT_FALSE(grid->dirty());
    grid->SetConstraintCount(5);
    EXPECT_EQ(grid->constraintCount(), 5);
    EXPECT_TRUE(grid->dirty());
}

TEST_F(OffsetGridLayoutGroupTest, CellsWithNoSizeInAFlexibleGridStayInOneRow) {
    grid->SetConstraint(Constraint::Flexible);
    grid->SetCellSize({0, 0});
    grid->SetSpacing({0, 0});
    grid->SetOffsetDistance(0);
    AddCells(3);
    grid->Rebuild();

    // No cell takes room, so every column "fits": one row, and no overflow in the pair arithmetic.
    EXPECT_EQ(Spots(), (std::vector<Spot>{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 0);
}

}  // namespace
