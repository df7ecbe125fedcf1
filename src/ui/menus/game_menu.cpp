#include "ui/menus/game_menu.h"

engine::ManagerState<GameMenu::State> GameMenu::state;
