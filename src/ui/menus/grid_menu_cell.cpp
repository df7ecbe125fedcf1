/*
 * Switches one grid cell between a filled and an empty look and keeps the entry it shows. The grid
 * calls Populate or Clear on each new cell, toggles the highlight flag as the selection moves and
 * calls TryActivate on confirm, which the base cell refuses until a derived one overrides
 * CanInteract.
 */
#include "ui/menus/grid_menu_cell.h"

#include <string>

void GridMenuCell::SetParts(const Parts& parts) {
    _spriteImage = parts.spriteImage;
    _backgroundImage = parts.backgroundImage;
    _filledBackgroundSprite = parts.filledBackgroundSprite;
    _emptyBackgroundSprite = parts.emptyBackgroundSprite;
    _countText = parts.countText;
    _countBox = parts.countBox;
}

void GridMenuCell::Clear() {
    if (engine::Image* background = _backgroundImage.Get()) background->SetSprite(_emptyBackgroundSprite);
    if (engine::Image* icon = _spriteImage.Get()) {
        icon->SetSprite(nullptr);
        icon->SetEnabled(false);
    }
    _currentObject.reset();
    if (engine::RichTextLabel* count = _countText.Get()) count->SetText(std::string());
}

void GridMenuCell::Populate(GridMenu& grid, const GridMenu::GridObject& entry) {
    _parentGridMenu = &grid;
    _currentObject = entry;
    if (engine::Image* background = _backgroundImage.Get()) background->SetSprite(_filledBackgroundSprite);
    if (engine::Image* icon = _spriteImage.Get()) icon->SetEnabled(true);
    const bool showCount = entry.count >= 2;
    if (engine::GameObject* box = _countBox.Get()) box->SetActive(showCount);
    if (engine::RichTextLabel* count = _countText.Get())
        count->SetText(showCount ? std::to_string(entry.count) : std::string());
}

bool GridMenuCell::CanInteract() {
    return false;
}

void GridMenuCell::Activate() {}

bool GridMenuCell::TryActivate() {
    // Read once, before Activate, which may change the answer; the grid rebuilds its cells when
    // this returns true.
    const bool canInteract = CanInteract();
    if (canInteract) Activate();
    return canInteract;
}

void GridMenuCell::SetHighlighted() {
    // The grid compares this flag with its selection, so an override that leaves it unset is
    // called again every frame.
    _highlighted = true;
}

void GridMenuCell::SetNotHighlighted() {
    _highlighted = false;
}
