/*
 * Stores the link to the hosting page and labels load warnings with the name of the row's game
 * object, not with its savable id.
 */
#include "ui/options/options_element.h"

#include <fmt/format.h>

#include "progression/saving/loaded_values.h"
#include "ui/menus/game_menu_options.h"

LoadedValues OptionsElement::LoadedWhere() const {
    return LoadedValues(fmt::format("SaveChunk \"options\", row \"{}\"", gameObject().name()));
}

void OptionsElement::Initialize(GameMenu_Options* parentOptionsMenu) {
    _parentOptionsMenu = parentOptionsMenu;
}

GameMenu_Options* OptionsElement::parentOptionsMenu() const {
    return _parentOptionsMenu.Get();
}
