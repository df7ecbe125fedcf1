/*
 * Exercises the grid menu from outside, as a player and a screen would, by writing menu buttons,
 * stepping frames and reading back cells, selection, scroll position, cursor, events and sounds.
 * The fixture's constructor makes the player, the layout and the cell template. A test then calls
 * Open, which attaches a StockGrid, hands it its parts and stock and initializes it for the lead
 * player. From there input goes through Tap into the player's menu action set, and the grid picks
 * it up during the stepped frame. Stock flows the other way round: UsableCell edits it on confirm,
 * and the rebuilt grid gathers it again.
 */
#include "ui/menus/grid_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "progression/application_config_data.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/menus/grid_menu_cell.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using Button = Corvo::Common::Input::InputButton;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// These paths tie three places together: the loaded catalog, the emitters' eventPath and the
// lookups in Plays. A path changed in only one of them would break the sound counts.
constexpr const char* kMove = "event:/UI/GridMove";
constexpr const char* kConfirm = "event:/UI/GridConfirm";

// A screen as the pause menu and the shop make them: it lists its stock and fills the panel's name
// with the highlighted entry's.
class StockGrid : public GridMenu {
public:
    // Read only when the grid gathers its data, so a change made here shows in the cells after the
    // next rebuild or Initialize, not at once.
    std::vector<GridObject> stock;
    bool interactive = true;
    int highlights = 0;
    int unhighlights = 0;

    // The stock is appended after the base call, so it follows whatever the base leaves in the
    // list. The entries are copied, which is why a cell that uses up a unit has to change stock
    // itself and not its own entry.
    void GatherObjectData() override {
        GridMenu::GatherObjectData();
        _currentObjects.insert(_currentObjects.end(), stock.begin(), stock.end());
    }
    bool CanInteract() override { return interactive; }
    // The base call does the real highlighting and the counter lets a test prove that idle frames
    // make no calls. The label is optional, and an empty cell writes an empty string so that the
    // previous entry's name does not stay on the panel.
    void HighlightCell(GridMenuCell& cell) override {
        GridMenu::HighlightCell(cell);
        ++highlights;
        if (engine::RichTextLabel* name = itemName())
            name->SetText(cell.currentObject() ? cell.currentObject()->objectData->name() : std::string());
    }
    void UnhighlightCell(GridMenuCell& cell) override {
        GridMenu::UnhighlightCell(cell);
        ++unhighlights;
    }
};

// A cell kind that uses one unit of its entry on confirm; the last unit takes the entry off the list.
class UsableCell : public GridMenuCell {
public:
    // Only a filled cell accepts a confirm. Activate relies on this, because it dereferences
    // currentObject without checking it.
    bool CanInteract() override { return currentObject().has_value(); }
    // Finds the stock entry by asset pointer, not by name or index. With two entries of the same
    // asset the first one would be charged. The ASSERT macros return from this function alone, so
    // after a failure here the calling test carries on, marked as failed.
    void Activate() override {
        auto* grid = dynamic_cast<StockGrid*>(parentGridMenu());
        ASSERT_NE(grid, nullptr);
        auto& stock = grid->stock;
        const auto it = std::find_if(stock.begin(), stock.end(), [this](const GridMenu::GridObject& entry) {
            return entry.objectData == currentObject()->objectData;
        });
        ASSERT_NE(it, stock.end());
        // The count drops before the test: 2 becomes 1 and the entry stays, 1 becomes 0 and it is
        // erased. Erasing shifts the later entries down one index.
        if (--it->count == 0) stock.erase(it);
    }
};

// The lead player with his menu action set (no pollers: the test writes the buttons) and a screen of
// 440 x 340 pixels at the screen's lower-left corner: a 4-column grid of 100-pixel cells 10 apart
// under a top padding of 5, a cursor, a name label and the two sounds.
class GridMenuTest : public veyran::testing::RuntimeTest {
protected:
    GridMenuTest() {
        engine::Audio::LoadCatalog(
            {.events = {{.path = kMove, .lengthMs = 100}, {.path = kConfirm, .lengthMs = 100}}});
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfigData");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        filled = engine::Assets::Create<engine::Sprite>("CellFilled");
        empty = engine::Assets::Create<engine::Sprite>("CellEmpty");
        // The builder runs when a cell is made, not here. That is what lets a test set usableCells
        // after this constructor has finished and still get the other cell kind.
        cellTemplate =
            engine::Assets::Create<engine::Prefab>("Cell", [this](GameObject& root) { BuildCell(root); });

        player = GameObject::Create("Jory");
        {
            // The scope holds the batch open until the action sets and the behaviours are wired
            // together, so the player is complete when the batch closes.
            engine::CreationBatch batch(world());
            Actor* actor = player->AddComponent<Actor>();
            auto* input = player->AddComponent<Actor_Input>();
            auto* character = player->AddComponent<InputSystem_Character>();
            menu = player->AddComponent<InputSystem_Menu>();
            input->SetInputSystems(character, menu);
            actor->SetActorBehaviours({input});
        }

        screen = GameObject::Create("Screen");
        auto* screenRect = screen->AddComponent<RectTransform>();
        // With both anchors in the corner the offsets are plain pixels. Four columns take 4 * 100
        // + 3 * 10 = 430 of the 440 pixels. Three rows end at 5 + 3 * 100 + 2 * 10 = 325, and a
        // fourth would start at 335, so three whole rows are in view.
        screenRect->SetAnchorMin({0, 0});
        screenRect->SetAnchorMax({0, 0});
        screenRect->SetOffsetMax({440, 340});
        gridObject = Child(*screen, "Grid");
        gridObject->AddComponent<RectTransform>();
        layout = gridObject->AddComponent<OffsetGridLayoutGroup>();
        layout->SetConstraint(OffsetGridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(4);
        layout->SetCellSize({100, 100});
        layout->SetSpacing({10, 10});
        layout->SetOffsetDistance(0);
        layout->SetPadding({.left = 0, .right = 0, .top = 5, .bottom = 0});
        cursor = Child(*screen, "Cursor")->AddComponent<RectTransform>();
        cursor->SetAnchorMin({0, 0});
        cursor->SetAnchorMax({0, 0});
        cursor->SetSizeDelta({20, 20});
        name = Child(*screen, "Name")->AddComponent<engine::RichTextLabel>();
        moveSound = Child(*screen, "MoveSound")->AddComponent<engine::AudioEmitter>();
        moveSound->eventPath = kMove;
        confirmSound = Child(*screen, "ConfirmSound")->AddComponent<engine::AudioEmitter>();
        confirmSound->eventPath = kConfirm;
        StepFrames(1);  // the action sets start
    }

    static GameObject* Child(GameObject& parent, const std::string& childName) {
        GameObject* child = GameObject::Create(childName);
        child->transform().SetParent(&parent.transform(), false);
        return child;
    }

    // Makes one cell's object tree and gives the cell its parts. It reads filled, empty and
    // usableCells from the fixture at the time of the call, so these have to be set before a grid
    // builds its cells.
    void BuildCell(GameObject& root) {
        root.AddComponent<RectTransform>();
        GridMenuCell::Parts parts;
        parts.backgroundImage = root.AddComponent<engine::Image>();
        parts.spriteImage = Child(root, "Icon")->AddComponent<engine::Image>();
        GameObject* box = Child(root, "CountBox");
        parts.countBox = box;
        parts.countText = Child(*box, "Count")->AddComponent<engine::RichTextLabel>();
        parts.filledBackgroundSprite = filled;
        parts.emptyBackgroundSprite = empty;
        GridMenuCell* cell =
            usableCells ? root.AddComponent<UsableCell>() : root.AddComponent<GridMenuCell>();
        cell->SetParts(parts);
    }

    // Reuses the asset when the name is already known, so two calls with one name give entries
    // with the same pointer. UsableCell's search by pointer depends on that identity.
    GridMenu::GridObject Entry(const std::string& item, int count = 1) {
        engine::DataAsset* asset = engine::Assets::Find<engine::DataAsset>(item);
        if (!asset) asset = engine::Assets::Create<engine::DataAsset>(item);
        return {asset, count};
    }
    // The entries are named Item0 to Item(count - 1), each with a count of one, so a cell's index
    // can be checked against its entry's name.
    std::vector<GridMenu::GridObject> Entries(int count) {
        std::vector<GridMenu::GridObject> entries;
        for (int i = 0; i < count; ++i) entries.push_back(Entry("Item" + std::to_string(i)));
        return entries;
    }

    // The grid, opened by the lead player with `stock`.
    StockGrid* Open(std::vector<GridMenu::GridObject> stock, int minRows, bool withTemplate = true) {
        grid = screen->AddComponent<StockGrid>();
        GridMenu::Parts parts;
        parts.gridParent = gridObject;
        parts.gridCellPrefab = withTemplate ? cellTemplate : nullptr;
        parts.gridGroup = layout;
        parts.minRows = minRows;
        parts.itemName = name;
        parts.selectionCursor = cursor;
        parts.moveSound = moveSound;
        parts.confirmSound = confirmSound;
        grid->SetParts(parts);
        grid->stock = std::move(stock);
        // Comes last because it builds the cells from the parts and the stock set above. Cells can
        // be read straight after Open, without stepping a frame, but their layout and the cursor
        // need frames to settle.
        grid->Initialize(player->GetComponent<Actor>());
        return grid;
    }

    // One press seen by exactly one frame. The release is written after that frame and no frame
    // follows it, so a second Tap is a fresh press. A test that depends on work done in a later
    // frame has to step it itself.
    void Tap(Button& button) {
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
    }

    // Looks the cell up anew on each call, so after a rebuild it gives the new cell. A reference
    // kept across a rebuild would refer to a replaced one. An index past the end throws from at().
    GridMenuCell& Cell(int index) const { return *grid->cellObjects().at(static_cast<size_t>(index)).Get(); }
    // Returns every lit index in ascending order instead of just the first, so comparing with a
    // one-element list also proves that no other cell stayed lit.
    std::vector<int> Highlighted() const {
        std::vector<int> lit;
        for (size_t i = 0; i < grid->cellObjects().size(); ++i)
            if (grid->cellObjects()[i]->highlighted()) lit.push_back(static_cast<int>(i));
        return lit;
    }
    static size_t Plays(const char* path) { return engine::Audio::InstancesOf(path).size(); }

    engine::Sprite* filled = nullptr;
    engine::Sprite* empty = nullptr;
    engine::Prefab* cellTemplate = nullptr;
    // Has to be set before Open, since the cell kind is chosen while the cells are being built.
    bool usableCells = false;
    GameObject* player = nullptr;
    InputSystem_Menu* menu = nullptr;
    GameObject* screen = nullptr;
    GameObject* gridObject = nullptr;
    OffsetGridLayoutGroup* layout = nullptr;
    RectTransform* cursor = nullptr;
    engine::RichTextLabel* name = nullptr;
    engine::AudioEmitter* moveSound = nullptr;
    engine::AudioEmitter* confirmSound = nullptr;
    StockGrid* grid = nullptr;
};

// ---- Building the cells ----------------------------------------------------------------------------

struct BuildCase {
    std::string name;
    int entries;
    int minRows;
    // Four times the larger of minRows and the rows the entries need, rounded up. Ten entries need
    // 3 rows, more than the minimum of 2, which gives 12 cells; 13 entries need 4 rows, which
    // gives 16.
    int cells;
};

class GridMenuBuild : public GridMenuTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(GridMenuBuild, BuildsWholeRowsAndNeverFewerThanTheMinimum) {
    const BuildCase& c = GetParam();
    Open(Entries(c.entries), c.minRows);
    StepFrames(1);

    // Fatal on a mismatch, because the loop below indexes cells up to c.cells and would throw on a
    // shorter list.
    ASSERT_EQ(grid->cellObjects().size(), static_cast<size_t>(c.cells));
    EXPECT_EQ(layout->rectChildren().size(), static_cast<size_t>(c.cells));
    for (int i = 0; i < c.cells; ++i) {
        const GridMenuCell& cell = Cell(i);
        const bool holdsEntry = i < c.entries;
        // Also fatal, as the name check below dereferences the entry.
        ASSERT_EQ(cell.currentObject().has_value(), holdsEntry) << "cell " << i;
        EXPECT_EQ(cell.backgroundImage()->sprite().Get(), holdsEntry ? filled : empty) << "cell " << i;
        EXPECT_EQ(cell.spriteImage()->enabled(), holdsEntry) << "cell " << i;
        if (holdsEntry)
            EXPECT_EQ(cell.currentObject()->objectData->name(), "Item" + std::to_string(i));
        else
            EXPECT_EQ(cell.spriteImage()->sprite(), nullptr);
    }
    // The selection lights one cell as soon as there is one, and with no cells nothing may be lit.
    EXPECT_EQ(Highlighted().size(), c.cells > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(GridMenu, GridMenuBuild,
                         ::testing::Values(BuildCase{"TenEntriesFillTwelveCells", 10, 2, 12},
                                           BuildCase{"TheMinimumAddsEmptyRows", 3, 3, 12},
                                           BuildCase{"EntriesBeyondTheMinimumAddRows", 13, 2, 16},
                                           BuildCase{"NothingAtAll", 0, 0, 0}),
                         veyran::testing::CaseName());

// No frame is stepped here: counts, box and sprites are in place once Open returns. The threshold
// is checked on both sides, with 1 hiding the box and 2 showing it, and 12 covers a count of two
// digits.
TEST_F(GridMenuTest, ACellShowsItsCountFromTwoUp) {
    Open({Entry("Potion", 1), Entry("Elixir", 2), Entry("Tonic", 12)}, 1);

    EXPECT_FALSE(Cell(0).countBox()->activeSelf());
    EXPECT_EQ(Cell(0).countText()->text(), "");
    EXPECT_TRUE(Cell(1).countBox()->activeSelf());
    EXPECT_EQ(Cell(1).countText()->text(), "2");
    EXPECT_EQ(Cell(2).countText()->text(), "12");

    // Cleared: the count goes, the box is left as it was.
    GridMenuCell& cell = Cell(1);
    cell.Clear();
    EXPECT_EQ(cell.countText()->text(), "");
    EXPECT_TRUE(cell.countBox()->activeSelf());
    EXPECT_FALSE(cell.currentObject().has_value());
    EXPECT_EQ(cell.backgroundImage()->sprite().Get(), empty);
    EXPECT_FALSE(cell.spriteImage()->enabled());

    // And filled again, with a single one: no box.
    cell.Populate(*grid, Entry("Potion", 1));
    EXPECT_FALSE(cell.countBox()->activeSelf());
    EXPECT_EQ(cell.backgroundImage()->sprite().Get(), filled);
    EXPECT_TRUE(cell.spriteImage()->enabled());
    // Populate has to hand the cell its grid, as UsableCell::Activate reaches the stock through
    // this pointer.
    EXPECT_EQ(cell.parentGridMenu(), grid);
}

TEST_F(GridMenuTest, ACellTemplateIsNeededToShowCells) {
    Open(Entries(3), 1, /*withTemplate=*/false);
    grid->Populate();  // reported once, not on every rebuild
    StepFrames(1);

    EXPECT_TRUE(grid->cellObjects().empty());
    // The grid has three occasions to report the missing template: Initialize inside Open, the
    // explicit Populate and the stepped frame. The count must still be one.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "GridMenu on \"Screen\": the grid needs a cell template"),
              1);
    // Three entries are in stock, but without cells there is nothing to point at, so the cursor is
    // hidden just as it is for an empty grid.
    EXPECT_FALSE(cursor->gameObject().activeSelf());
}

// ---- Navigation ------------------------------------------------------------------------------------

struct MoveCase {
    std::string name;
    int from;
    // A pointer to member, because the case table is built before any fixture exists. The test
    // applies it to its own menu with ->*.
    Button InputSystem_Menu::*button;
    // The selected index after the first press, and below it the index after the second. The
    // second press shows that movement goes on normally after a wrap.
    int once;
    int twice;
};

class GridMenuMove : public GridMenuTest, public ::testing::WithParamInterface<MoveCase> {};

// Ten entries in a 4-column grid of 3 rows (12 cells).
TEST_P(GridMenuMove, EachDirectionWrapsWithinItsRowOrColumn) {
    const MoveCase& c = GetParam();
    Open(Entries(10), 3);
    // MoveSelection takes a step relative to the current index. The selection starts at 0, so this
    // lands on c.from.
    grid->MoveSelection(c.from);
    StepFrames(1);
    // Attached after the positioning move, and the sound count is taken after it too, so that only
    // the two taps are measured.
    EventRecorder<> browsed(grid->browseEvent());
    const size_t playsBefore = Plays(kMove);

    Tap(menu->*c.button);
    EXPECT_EQ(grid->selectedCellIndex(), c.once);
    EXPECT_EQ(Highlighted(), std::vector<int>{c.once});
    Tap(menu->*c.button);
    EXPECT_EQ(grid->selectedCellIndex(), c.twice);

    EXPECT_EQ(browsed.count(), 2u);
    EXPECT_EQ(Plays(kMove), playsBefore + 2);
}

// The rows are 0-3, 4-7 and 8-11. Left from 4 wraps to 7, then goes to 6. Up from 1 wraps to 9 in
// the same column, then goes to 5. Entries end at index 9, so the last case steps onto 10 and 11,
// which are empty and can still be selected.
INSTANTIATE_TEST_SUITE_P(
    GridMenu, GridMenuMove,
    ::testing::Values(
        MoveCase{"LeftFromTheFirstColumnWrapsToTheRowsEnd", 4, &InputSystem_Menu::moveLeft, 7, 6},
        MoveCase{"RightFromTheLastColumnWrapsToTheRowsStart", 7, &InputSystem_Menu::moveRight, 4, 5},
        MoveCase{"UpFromTheTopRowWrapsToTheBottomRow", 1, &InputSystem_Menu::moveUp, 9, 5},
        MoveCase{"DownFromTheBottomRowWrapsToTheTopRow", 9, &InputSystem_Menu::moveDown, 1, 5},
        MoveCase{"LeftWithinARow", 6, &InputSystem_Menu::moveLeft, 5, 4},
        MoveCase{"RightWithinARowOntoAnEmptyCell", 9, &InputSystem_Menu::moveRight, 10, 11}),
    veyran::testing::CaseName());

TEST_F(GridMenuTest, OnlyTheFirstButtonDownInAFrameMovesTheSelection) {
    Open(Entries(8), 2);
    StepFrames(1);
    menu->moveRight.UpdateButton(true);
    menu->moveDown.UpdateButton(true);  // down is tested before right
    StepFrames(1);

    // The result tells the possible outcomes apart: down alone gives 4, right alone would give 1
    // and both together 5.
    EXPECT_EQ(grid->selectedCellIndex(), 4);
}

TEST_F(GridMenuTest, TheHighlightFollowsTheSelectionAndTheScreenFillsThePanel) {
    Open({Entry("Potion"), Entry("Elixir")}, 1);
    StepFrames(1);
    EXPECT_EQ(Highlighted(), std::vector<int>{0});
    EXPECT_EQ(name->text(), "Potion");
    EXPECT_EQ(grid->highlights, 1);
    // Cleared so that the counts below cover just the single move from cell 0 to cell 1, which is
    // one unhighlight and one highlight.
    grid->highlights = grid->unhighlights = 0;

    Tap(menu->moveRight);
    EXPECT_EQ(Highlighted(), std::vector<int>{1});
    EXPECT_EQ(name->text(), "Elixir");
    StepFrames(3);  // no change, no calls
    EXPECT_EQ(grid->highlights, 1);
    EXPECT_EQ(grid->unhighlights, 1);

    Tap(menu->moveRight);
    EXPECT_EQ(name->text(), "");  // an empty cell
    Tap(menu->moveLeft);
    Tap(menu->moveLeft);
    EXPECT_EQ(Highlighted(), std::vector<int>{0});
    EXPECT_EQ(name->text(), "Potion");
}

TEST_F(GridMenuTest, WithoutAnActionSetOrWhileItCannotInteractTheGridHoldsStill) {
    // An owner without an input behaviour: cells and cursor show, nothing moves.
    GameObject* bystander = GameObject::Create("Bystander");
    Actor* noInput = bystander->AddComponent<Actor>();
    Open(Entries(4), 1);
    // Initializes the same grid a second time to change its owner. The taps below still press the
    // lead player's buttons, which this owner has no link to.
    grid->Initialize(noInput);
    EventRecorder<> confirmed(grid->confirmedEvent());
    StepFrames(1);
    Tap(menu->moveRight);
    Tap(menu->confirm);
    EXPECT_EQ(grid->cellObjects().size(), 4u);
    EXPECT_TRUE(cursor->gameObject().activeSelf());
    EXPECT_EQ(grid->selectedCellIndex(), 0);
    EXPECT_EQ(confirmed.count(), 0u);

    // The lead player's grid while it refuses interaction.
    grid->Initialize(player->GetComponent<Actor>());
    grid->interactive = false;
    Tap(menu->moveRight);
    Tap(menu->confirm);
    EXPECT_EQ(grid->selectedCellIndex(), 0);
    EXPECT_EQ(confirmed.count(), 0u);
    // Both counts are unsigned, so a sum of zero means that neither sound played. It covers the
    // grid without an action set as well as the one refusing interaction.
    EXPECT_EQ(Plays(kMove) + Plays(kConfirm), 0u);

    // And once it accepts again.
    grid->interactive = true;
    Tap(menu->moveRight);
    // One and not two: the press made while the grid refused interaction is dropped, not saved up
    // for later.
    EXPECT_EQ(grid->selectedCellIndex(), 1);
}

TEST_F(GridMenuTest, AnEmptyGridHidesItsCursorAndIgnoresInput) {
    Open({}, 0);
    EventRecorder<> browsed(grid->browseEvent());
    EventRecorder<> confirmed(grid->confirmedEvent());
    StepFrames(1);
    for (Button InputSystem_Menu::*button :
         {&InputSystem_Menu::moveUp, &InputSystem_Menu::moveDown, &InputSystem_Menu::moveLeft,
          &InputSystem_Menu::moveRight, &InputSystem_Menu::confirm})
        Tap(menu->*button);
    // Calls the move directly, past the input handling. With no cells there is no row or column to
    // wrap in, so the index has to stay at 0.
    grid->MoveSelection(3);

    EXPECT_FALSE(cursor->gameObject().activeSelf());
    EXPECT_EQ(grid->selectedCellIndex(), 0);
    EXPECT_EQ(browsed.count(), 0u);
    EXPECT_EQ(confirmed.count(), 0u);
    EXPECT_EQ(Plays(kMove) + Plays(kConfirm), 0u);
    // An empty grid is a normal state and logs nothing, unlike one without a cell template.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Stock arrives: the next opening shows the cursor again.
    grid->stock = Entries(2);
    grid->Initialize(player->GetComponent<Actor>());
    StepFrames(1);
    EXPECT_TRUE(cursor->gameObject().activeSelf());
}

// ---- Scrolling and the cursor ----------------------------------------------------------------------

TEST_F(GridMenuTest, TheSelectionScrollsIntoViewAsTheThirdVisibleRowInRealTime) {
    Open(Entries(24), 1);           // 6 rows
    engine::Time::SetTimeScale(0);  // a paused game: menus run on real time
    // The target scroll is the selected row less two, times 110 pixels. Row 2 gives 0, so even ten
    // frames leave the grid where it was.
    grid->MoveSelection(8);         // row 2: still in view
    StepFrames(10);
    EXPECT_FLOAT_EQ(grid->currentScrollPosition(), 0);
    EXPECT_EQ(layout->padding().top, 5);

    grid->MoveSelection(12);  // index 20, row 5: the target is 3 rows of 110 pixels
    StepFrames(1);
    // 0.02 s x 24 of the way; the padding is truncated toward zero (5 - 158.4 = -153.4: -153).
    EXPECT_NEAR(grid->currentScrollPosition(), 0.48f * 330, 1e-3);
    EXPECT_EQ(layout->padding().top, -153);

    // Close enough that the truncated padding is within a pixel of the whole way.
    StepSeconds(1);
    EXPECT_NEAR(grid->currentScrollPosition(), 330, 0.01);
    // The position nears 330 from below and may stop just short of it. At 329.99 the padding is 5
    // - 329.99 = -324.99, truncated to -324 and not -325, hence the tolerance of one pixel.
    EXPECT_NEAR(layout->padding().top, 5 - 330, 1);
    const RectTransform* selected = Cell(20).GetComponent<RectTransform>();
    // The y axis points up, so 340 less the cell's upper edge is its distance from the top of the
    // screen. Row 5 lies at 5 + 5 * 110 = 555 unscrolled, and 555 - 330 = 225 is where the third
    // visible row starts.
    EXPECT_NEAR(340 - (selected->rect().y + selected->rect().height), 5 + 2 * 110, 1);  // third row

    grid->MoveSelection(-20);  // and back to the top
    StepSeconds(1);
    EXPECT_NEAR(grid->currentScrollPosition(), 0, 0.01);
    // Exact this time, and stricter than the line above: a remainder of 0.01 would give 4.99,
    // truncated to 4. The scroll has to come so close to 0 that subtracting it from 5 changes
    // nothing.
    EXPECT_EQ(layout->padding().top, 5);
}

TEST_F(GridMenuTest, TheCursorSitsOnTheSelectedCell) {
    Open(Entries(6), 2);
    StepFrames(2);  // the cells are laid out after the first frame's updates
    EXPECT_TRUE(cursor->gameObject().activeSelf());
    EXPECT_EQ(cursor->screenCenter(), Cell(0).GetComponent<RectTransform>()->screenCenter());

    // Down goes from 0 to 4, and left wraps from 4 to 7. Six entries fill cells 0 to 5, so the
    // cursor is also shown to follow onto an empty cell.
    Tap(menu->moveDown);
    Tap(menu->moveLeft);
    ASSERT_EQ(grid->selectedCellIndex(), 7);
    // Cell 7: the fourth column of the second row, below the top padding.
    EXPECT_EQ(cursor->screenCenter(), engine::Vector2(3 * 110 + 50, 340 - (5 + 110 + 50)));
    // Following a cell moves the cursor but must not stretch it to the cell's 100 pixels.
    EXPECT_EQ(cursor->sizeDelta(), engine::Vector2(20, 20));
}

// ---- Confirm ---------------------------------------------------------------------------------------

TEST_F(GridMenuTest, AConfirmOnACellThatRefusesIsHeardButRebuildsNothing) {
    Open(Entries(3), 1);
    StepFrames(1);
    EventRecorder<> confirmed(grid->confirmedEvent());
    // A copy of the references, so that comparing it later shows whether the same cell objects are
    // still in the list.
    const std::vector<engine::Ref<GridMenuCell>> before = grid->cellObjects();

    Tap(menu->confirm);
    // An extra frame, so that a rebuild or a destruction put off until after the confirm would
    // show in the checks below.
    StepFrames(1);

    EXPECT_EQ(confirmed.count(), 1u);
    EXPECT_EQ(Plays(kConfirm), 1u);
    EXPECT_EQ(grid->cellObjects(), before);
    EXPECT_TRUE(before.front());  // not destroyed
}

TEST_F(GridMenuTest, AnAcceptedConfirmActivatesTheCellAndRebuildsTheGrid) {
    // Set before Open so that the cells are built as UsableCell, the kind that accepts a confirm.
    usableCells = true;
    // Five entries in two rows; the fifth, alone on the second row, has two units.
    Open({Entry("Potion"), Entry("Elixir"), Entry("Tonic"), Entry("Salve"), Entry("Ration", 2)}, 1);
    grid->MoveSelection(4);
    StepFrames(1);
    // A reference that tests false once its cell is destroyed, which is how the rebuild is proved
    // below.
    const engine::Ref<GridMenuCell> old = grid->cellObjects().front();
    EventRecorder<> confirmed(grid->confirmedEvent());

    Tap(menu->confirm);
    StepFrames(1);
    EXPECT_FALSE(old);  // replaced
    EXPECT_EQ(grid->stock[4].count, 1);
    EXPECT_EQ(Cell(4).countText()->text(), "");
    EXPECT_EQ(grid->selectedCellIndex(), 4);
    // Five entries still need two rows, so 8 cells. Old cells left under the layout would make it
    // 16 and push the new ones out of place.
    EXPECT_EQ(layout->rectChildren().size(), 8u);  // the old cells are not laid out beside the new

    // The last unit empties the second row: the selection comes back onto the grid.
    Tap(menu->confirm);
    StepFrames(1);
    ASSERT_EQ(grid->cellObjects().size(), 4u);
    // Index 4 no longer exists with four cells left, so the selection moves to the last one, 3,
    // and not back to 0.
    EXPECT_EQ(grid->selectedCellIndex(), 3);
    EXPECT_EQ(Highlighted(), std::vector<int>{3});
    EXPECT_EQ(cursor->screenCenter(), Cell(3).GetComponent<RectTransform>()->screenCenter());

    // And the cell now selected acts as usual.
    Tap(menu->confirm);
    // The third confirm uses the single Salve in cell 3, which shows that the cell took over the
    // selection fully and not just its highlight.
    EXPECT_EQ(grid->stock.size(), 3u);
    // The recorder was attached once, before the first confirm, so the event has to survive both
    // rebuilds for all three to be counted.
    EXPECT_EQ(confirmed.count(), 3u);
    EXPECT_EQ(Plays(kConfirm), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
