#include "ui/options/game_options.h"

engine::ManagerState<GameOptions::State> GameOptions::state;
