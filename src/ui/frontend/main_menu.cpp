#include "ui/frontend/main_menu.h"

engine::ManagerState<MainMenu::State> MainMenu::state;
