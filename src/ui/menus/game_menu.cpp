#include "ui/menus/game_menu.h"

#include "engine/runtime/startup.h"

namespace {
const engine::StaticReset kReset(&GameMenu::ResetState);
}
