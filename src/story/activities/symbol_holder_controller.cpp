/*
 * Lights the first live item whose id matches and stops there, passing over entries whose item is
 * gone.
 */
#include "story/activities/symbol_holder_controller.h"

#include "story/activities/symbol_ui_item.h"

void SymbolHolder_Controller::EnableSymbol(const std::string& id) {
    for (const engine::Ref<SymbolUI_Item>& entry : _loadedSymbols)
        if (SymbolUI_Item* item = entry.Get(); item && item->id == id) {
            item->EnableSymbol();
            return;
        }
}
