#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "story/activities/symbol_ui_item.h"

// The hunt's HUD panel: the items of its symbols, lit as each is found.
class SymbolHolder_Controller : public engine::Component {
public:
    void EnableSymbol(const std::string& id);  // the first item of `id`; an unknown id does nothing

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLoadedSymbols(std::vector<engine::Ref<SymbolUI_Item>> items) {
        _loadedSymbols = std::move(items);
    }

private:
    std::vector<engine::Ref<SymbolUI_Item>> _loadedSymbols;
};
