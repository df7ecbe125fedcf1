#pragma once

#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/events/secure_event.h"
#include "player/input/input_system_menu.h"
#include "ui/menus/offset_grid_layout_group.h"

class Actor;
class GridMenuCell;

// The screen component behind every item-like list (inventory, shop, jukebox, trinkets): it gathers
// entries, builds one cell per grid position from a template (never fewer than `_minRows` rows),
// lets the lead player move a selection over them with the menu action set (wrapping within the
// row and the column), highlights the selected cell, scrolls the grid so the selection stays the
// third visible row at most, puts a cursor on it and, on confirm, activates the selected cell and
// rebuilds. The information panel (name, description, icon, confirm prompt) belongs to the grid;
// the screens, which derive from it, fill it.
//
// Nothing happens until the owner calls Initialize with the lead player. A grid whose actor has no
// input behaviour shows its cells but never moves or activates. Scrolling and cursor motion count
// real time, so they run in a paused game.
class GridMenu : public engine::Component {
public:
    // One gathered entry: the asset it shows (an item, record or trinket, by screen) and how many.
    struct GridObject {
        engine::Ref<engine::DataAsset> objectData;
        int count = 0;
    };

    static constexpr float kScrollRate = 24;  // fraction of the way to the scroll target per real second
    static constexpr int kRowsBeforeScrolling = 2;  // rows above the selected one that stay in view

    // ---- Lifecycle (the screens override these) ---------------------------------------------------
    virtual void GatherObjectData();  // empties the entries; a screen then appends its own
    // Takes the actor's menu action set (none without an input behaviour), records the layout's top
    // padding as the unscrolled one, then gathers and builds.
    virtual void Initialize(Actor* actor);
    virtual void Populate();     // rebuilds every cell from the entries
    virtual bool CanInteract();  // true; false holds the selection still and refuses confirm
    // True when confirm went down this frame on a grid that can interact; raises confirmedEvent and
    // plays the confirm sound then, whether or not the cell goes on to accept.
    virtual bool Activating();
    virtual void HighlightCell(GridMenuCell& cell);    // draws the cell as selected
    virtual void UnhighlightCell(GridMenuCell& cell);  // draws it as not selected

    // ---- Commands ---------------------------------------------------------------------------------
    // Moves the selection by `direction` cells, wrapping over the whole grid; raises browseEvent and
    // plays the move sound. Nothing happens on a grid with no cells.
    void MoveSelection(int direction);

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<GridObject>& currentObjects() const { return _currentObjects; }  // entry i: cell i
    const std::vector<engine::Ref<GridMenuCell>>& cellObjects() const { return _cellObjects; }
    int selectedCellIndex() const { return _selectedCellIndex; }
    GridMenuCell* selectedCell() const;                                     // none on a grid with no cells
    InputSystem_Menu* inputSystem() const { return _inputSystem.Get(); }    // none before Initialize
    float currentScrollPosition() const { return _currentScrollPosition; }  // layout units
    float startingPadding() const { return _startingPadding; }              // pixels
    int columns() const;  // the layout's column count, at least 1
    Corvo::Common::Utility::SecureEvent<>& confirmedEvent() { return _confirmedEvent; }
    Corvo::Common::Utility::SecureEvent<>& browseEvent() { return _browseEvent; }

    // The information panel, filled by the screens; each may be none.
    engine::RichTextLabel* itemName() const { return _itemName.Get(); }
    engine::RichTextLabel* itemDescription() const { return _itemDescription.Get(); }
    engine::Image* itemIcon() const { return _itemIcon.Get(); }
    engine::GameObject* interactionControls() const { return _interactionControls.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    struct Parts {
        engine::Ref<engine::GameObject> gridParent;  // parent of the cells, carrying the layout
        engine::Ref<engine::Prefab> gridCellPrefab;  // one cell; its root carries a GridMenuCell
        engine::Ref<OffsetGridLayoutGroup> gridGroup;
        int minRows = 0;
        engine::Ref<engine::RichTextLabel> itemName, itemDescription;
        engine::Ref<engine::Image> itemIcon;
        engine::Ref<engine::GameObject> interactionControls;
        engine::Ref<engine::RectTransform> selectionCursor;
        engine::Ref<engine::AudioEmitter> moveSound, confirmSound;  // each played when set
    };
    void SetParts(const Parts& parts);

protected:
    // The per-frame step: navigation, highlight, scroll, cursor, activation. A screen that adds
    // work of its own runs this first.
    void Update() override;

    std::vector<GridObject> _currentObjects;  // appended by the screens' GatherObjectData

private:
    void ScrollToSelection();
    void PlaceCursor();
    void DestroyCells();

    engine::Ref<engine::GameObject> _gridParent;
    engine::Ref<engine::Prefab> _gridCellPrefab;
    engine::Ref<OffsetGridLayoutGroup> _gridGroup;
    int _minRows = 0;
    engine::Ref<engine::RichTextLabel> _itemName;
    engine::Ref<engine::RichTextLabel> _itemDescription;
    engine::Ref<engine::Image> _itemIcon;
    engine::Ref<engine::GameObject> _interactionControls;
    engine::Ref<engine::RectTransform> _selectionCursor;
    engine::Ref<engine::AudioEmitter> _moveSound;
    engine::Ref<engine::AudioEmitter> _confirmSound;
    std::vector<engine::Ref<GridMenuCell>> _cellObjects;  // creation order: cell i is grid position i
    int _selectedCellIndex = 0;
    engine::Ref<InputSystem_Menu> _inputSystem;
    float _currentScrollPosition = 0;  // layout units
    float _startingPadding = 0;        // the layout's top padding at Initialize, pixels
    Corvo::Common::Utility::SecureEvent<> _confirmedEvent;
    Corvo::Common::Utility::SecureEvent<> _browseEvent;
    engine::LogOnce _cannotBuild;
};
