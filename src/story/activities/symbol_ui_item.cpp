/*
 * Hides the image at start unless EnableSymbol ran first, which the _enabled flag records.
 */
#include "story/activities/symbol_ui_item.h"

void SymbolUI_Item::Start() {
    if (_enabled) return;
    if (engine::GameObject* shown = image.Get()) shown->SetActive(false);
}

void SymbolUI_Item::EnableSymbol() {
    _enabled = true;
    if (engine::GameObject* shown = image.Get()) shown->SetActive(true);
}
