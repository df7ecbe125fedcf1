#pragma once

#include <optional>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/sprite.h"
#include "ui/menus/grid_menu.h"

// One position of a grid menu, on the grid's cell template: the entry's small icon and its count
// (shown from 2 up), on a background that tells filled cells from empty ones. The base cell cannot
// be acted on; the cell kinds of each screen set the icon and say what confirm does.
class GridMenuCell : public engine::Component {
public:
    // ---- Lifecycle (the cell kinds override these) ------------------------------------------------
    // Empty: the empty background, no icon, no entry, no count text (the count box is left as is).
    virtual void Clear();
    // Shows `entry` for `grid`: the filled background, the icon image enabled (its sprite is the
    // cell kind's), and the count in its box from 2 up.
    virtual void Populate(GridMenu& grid, const GridMenu::GridObject& entry);
    virtual bool CanInteract();  // false
    virtual void Activate();     // nothing
    virtual void SetHighlighted();
    virtual void SetNotHighlighted();

    // ---- Commands ---------------------------------------------------------------------------------
    bool TryActivate();  // Activate when CanInteract holds; answers CanInteract

    // ---- Queries ----------------------------------------------------------------------------------
    bool highlighted() const { return _highlighted; }
    GridMenu* parentGridMenu() const { return _parentGridMenu.Get(); }
    const std::optional<GridMenu::GridObject>& currentObject() const {
        return _currentObject;
    }  // none: empty
    engine::Image* spriteImage() const { return _spriteImage.Get(); }
    engine::Image* backgroundImage() const { return _backgroundImage.Get(); }
    engine::RichTextLabel* countText() const { return _countText.Get(); }
    engine::GameObject* countBox() const { return _countBox.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    struct Parts {
        engine::Ref<engine::Image> spriteImage, backgroundImage;
        engine::Ref<engine::Sprite> filledBackgroundSprite, emptyBackgroundSprite;
        engine::Ref<engine::RichTextLabel> countText;
        engine::Ref<engine::GameObject> countBox;
    };
    void SetParts(const Parts& parts);

private:
    engine::Ref<engine::Image> _spriteImage;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Sprite> _filledBackgroundSprite;
    engine::Ref<engine::Sprite> _emptyBackgroundSprite;
    engine::Ref<engine::RichTextLabel> _countText;
    engine::Ref<engine::GameObject> _countBox;
    engine::Ref<GridMenu> _parentGridMenu;
    std::optional<GridMenu::GridObject> _currentObject;
    bool _highlighted = false;
};
