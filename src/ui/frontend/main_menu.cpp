#include "ui/frontend/main_menu.h"

#include "engine/runtime/startup.h"

namespace {
const engine::StaticReset kReset(&MainMenu::ResetState);
}
