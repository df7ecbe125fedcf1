/*
 * Builds a grid of cells from gathered entries and runs selection, scrolling and activation over
 * it each frame. Initialize has to come first: it takes the input, records the unscrolled padding
 * and runs GatherObjectData and then Populate, the same pair that Update repeats after a cell
 * accepts a confirm. Within Update the selection moves first; highlight, scroll and cursor follow
 * the new index before confirm is read. Cells are matched to entries and to the selection by their
 * index in _cellObjects.
 */
#include "ui/menus/grid_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "ui/menus/grid_menu_cell.h"

namespace {

void MarkLayoutDirty(engine::GameObject& object) {
    if (engine::LayoutGroup* layout = object.GetComponent<engine::LayoutGroup>()) layout->SetDirty();
}

void PlayWhenSet(const engine::Ref<engine::AudioEmitter>& sound) {
    if (engine::AudioEmitter* emitter = sound.Get()) emitter->Play();
}

}  // namespace

void GridMenu::SetParts(const Parts& parts) {
    _gridParent = parts.gridParent;
    _gridCellPrefab = parts.gridCellPrefab;
    _gridGroup = parts.gridGroup;
    _minRows = parts.minRows;
    _itemName = parts.itemName;
    _itemDescription = parts.itemDescription;
    _itemIcon = parts.itemIcon;
    _interactionControls = parts.interactionControls;
    _selectionCursor = parts.selectionCursor;
    _moveSound = parts.moveSound;
    _confirmSound = parts.confirmSound;
}

// ---- Lifecycle -------------------------------------------------------------------------------------

void GridMenu::GatherObjectData() {
    _currentObjects.clear();
}

void GridMenu::Initialize(Actor* actor) {
    _inputSystem = MenuActions(actor ? actor->GetBehaviour<Actor_Input>() : nullptr);
    if (const OffsetGridLayoutGroup* layout = _gridGroup.Get())
        _startingPadding = static_cast<float>(layout->padding().top);
    GatherObjectData();
    Populate();
}

void GridMenu::Populate() {
    DestroyCells();
    engine::GameObject* parent = _gridParent.Get();
    const engine::Prefab* prefab = _gridCellPrefab.Get();
    // Whole rows only, so the cell count is a multiple of the column count. With 4 columns, a
    // minimum of 2 rows and 9 entries, ceil(9 / 4) gives 3 rows and 12 cells, the last 3 of them
    // cleared; the cast to double keeps the division from dropping the partial row.
    const int wanted =
        columns() *
        std::max(_minRows,
                 static_cast<int>(std::ceil(static_cast<double>(_currentObjects.size()) / columns())));
    // When no cells are wanted, missing parts do not matter: the loop below does not run and so
    // does not dereference them.
    if (wanted > 0 && (!parent || !prefab)) {
        _cannotBuild.Error(
            "GridMenu on \"{}\": the grid needs a cell template and a parent for its cells; it shows no "
            "cells.",
            gameObject().name());
        _selectedCellIndex = 0;
        return;
    }
    _cellObjects.reserve(static_cast<size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
        engine::GameObject* object = engine::Instantiate(
            *prefab, parent->transform().position(), parent->transform().rotation(), &parent->transform());
        GridMenuCell* cell = object->GetComponent<GridMenuCell>();
        if (!cell) {
            _cannotBuild.Error(
                "GridMenu on \"{}\": the cell template \"{}\" has no GridMenuCell on its root; the grid "
                "shows no cells.",
                gameObject().name(), prefab->name());
            // This object is not in _cellObjects yet, so DestroyCells would miss it.
            engine::DestroyImmediate(object);
            DestroyCells();
            _selectedCellIndex = 0;
            return;
        }
        _cellObjects.emplace_back(cell);
        UnhighlightCell(*cell);
        if (static_cast<size_t>(i) < _currentObjects.size())
            cell->Populate(*this, _currentObjects[static_cast<size_t>(i)]);
        else
            cell->Clear();
    }
    // A successful build rearms the report, so a later failure is logged again.
    _cannotBuild.Reset();
    if (parent) MarkLayoutDirty(*parent);
    // A rebuild keeps the selection where it was, unless the grid shrank under it (the last unit of
    // an item used up its row): then the last cell is selected.
    _selectedCellIndex =
        std::clamp(_selectedCellIndex, 0, std::max(0, static_cast<int>(_cellObjects.size()) - 1));
}

bool GridMenu::CanInteract() {
    return true;
}

bool GridMenu::Activating() {
    const InputSystem_Menu* input = _inputSystem.Get();
    if (!CanInteract() || !input || !input->confirm.onDown()) return false;
    _confirmedEvent.Invoke();
    PlayWhenSet(_confirmSound);
    return true;
}

void GridMenu::HighlightCell(GridMenuCell& cell) {
    cell.SetHighlighted();
}

void GridMenu::UnhighlightCell(GridMenuCell& cell) {
    cell.SetNotHighlighted();
}

// ---- Commands --------------------------------------------------------------------------------------

void GridMenu::MoveSelection(int direction) {
    if (_cellObjects.empty()) return;
    // Raised before the index changes, so a listener that reads selectedCellIndex here still gets
    // the old one.
    _browseEvent.Invoke();
    // The sum can be negative: with 4 columns and 12 cells, moving up from index 1 gives -3, which
    // wraps to 9, the same column in the last row.
    _selectedCellIndex = Corvo::Common::Utility::ExtraMath::Modulus(_selectedCellIndex + direction,
                                                                    static_cast<int>(_cellObjects.size()));
    PlayWhenSet(_moveSound);
}

// ---- Queries ---------------------------------------------------------------------------------------

GridMenuCell* GridMenu::selectedCell() const {
    if (_selectedCellIndex < 0 || static_cast<size_t>(_selectedCellIndex) >= _cellObjects.size())
        return nullptr;
    return _cellObjects[static_cast<size_t>(_selectedCellIndex)].Get();
}

int GridMenu::columns() const {
    const OffsetGridLayoutGroup* layout = _gridGroup.Get();
    // Never below 1, because callers divide by this and take remainders with it.
    return layout ? std::max(1, layout->constraintCount()) : 1;
}

// ---- The frame -------------------------------------------------------------------------------------

void GridMenu::Update() {
    engine::GameObject* cursor = _selectionCursor ? &_selectionCursor->gameObject() : nullptr;
    if (_cellObjects.empty()) {
        if (cursor) cursor->SetActive(false);
        return;
    }
    if (cursor) cursor->SetActive(true);

    const InputSystem_Menu* input = _inputSystem.Get();
    if (CanInteract() && input) {
        const int width = columns();
        // Left and right stay within the row by jumping across it at the ends: with 4 columns,
        // left from index 4 (column 0) moves +3 to 7, and right from 7 moves -3 back to 4. One
        // move is made per frame, with up tested first.
        const int column = _selectedCellIndex % width;
        if (input->moveUp.onDown())
            MoveSelection(-width);
        else if (input->moveDown.onDown())
            MoveSelection(width);
        else if (input->moveLeft.onDown())
            MoveSelection(column == 0 ? width - 1 : -1);
        else if (input->moveRight.onDown())
            MoveSelection(column == width - 1 ? -(width - 1) : 1);
    }

    for (size_t i = 0; i < _cellObjects.size(); ++i) {
        GridMenuCell* cell = _cellObjects[i].Get();
        if (!cell) continue;
        const bool selected = static_cast<int>(i) == _selectedCellIndex;
        // Acts only when the cell's own flag disagrees with the selection, so the highlight
        // overrides run on a change and not on every frame.
        if (selected && !cell->highlighted())
            HighlightCell(*cell);
        else if (!selected && cell->highlighted())
            UnhighlightCell(*cell);
    }

    ScrollToSelection();
    PlaceCursor();

    GridMenuCell* selected = selectedCell();
    // Activating stands first so that its event and sound happen even when the cell then refuses.
    // An accepted confirm may have changed the entries, so they are gathered again before the
    // rebuild.
    if (Activating() && selected && selected->TryActivate()) {
        GatherObjectData();
        Populate();
    }
}

void GridMenu::ScrollToSelection() {
    OffsetGridLayoutGroup* layout = _gridGroup.Get();
    if (!layout) return;
    const int selectedRow = _selectedCellIndex / columns();
    const float rowHeight = layout->cellSize().y + layout->spacing().y;
    // With row 4 selected and rows 100 high, the target is 100 * (4 - 2) = 200; rows 0 to 2 leave
    // the grid unscrolled.
    const float target = rowHeight * static_cast<float>(std::max(0, selectedRow - kRowsBeforeScrolling));
    // At 60 frames per second this is 24 / 60 = 0.4 of the remaining distance; the cap at 1 keeps
    // a frame longer than 1/24 second from overshooting.
    const float step = std::clamp(engine::Time::unscaledDeltaTime() * kScrollRate, 0.0f, 1.0f);
    _currentScrollPosition += (target - _currentScrollPosition) * step;

    engine::RectOffset padding = layout->padding();
    // The grid scrolls by shrinking its top padding, which goes below zero once the scroll exceeds
    // it: 20 - 80.5 truncates to -60. The scroll position itself stays a float, so fractions are
    // not lost between frames.
    padding.top = static_cast<int>(std::trunc(_startingPadding - _currentScrollPosition));
    layout->SetPadding(padding);
    if (engine::GameObject* parent = _gridParent.Get()) {
        MarkLayoutDirty(*parent);
        if (engine::Transform* above = parent->transform().parent()) MarkLayoutDirty(above->gameObject());
    }
}

void GridMenu::PlaceCursor() {
    engine::RectTransform* cursor = _selectionCursor.Get();
    const GridMenuCell* cell = selectedCell();
    if (!cursor || !cell) return;
    if (const engine::RectTransform* box = cell->GetComponent<engine::RectTransform>())
        cursor->SetScreenCenter(box->screenCenter());
}

void GridMenu::DestroyCells() {
    for (const engine::Ref<GridMenuCell>& cell : _cellObjects) {
        GridMenuCell* live = cell.Get();
        if (!live) continue;
        // Destruction waits for the frame's end; out of the hierarchy's active set now, the old cell
        // is not laid out beside its replacement in the meantime.
        live->gameObject().SetActive(false);
        engine::Destroy(&live->gameObject());
    }
    _cellObjects.clear();
}
