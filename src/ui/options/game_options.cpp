#include "ui/options/game_options.h"

#include "engine/runtime/startup.h"

namespace {
const engine::StaticReset kReset(&GameOptions::ResetState);
}  // namespace

void GameOptions::ResetState() {
    _optionsLoadedEvent.RemoveAllListeners();
    _optionsNotLoadedEvent.RemoveAllListeners();
}
