#include "foundation/flow/game_time_freeze.h"

#include <utility>

GameTimeFreeze::GameTimeFreeze(std::string tag) : _tag(std::move(tag)) {}

// Game time keeps tokens by address, so a token must never end while it is still held.
GameTimeFreeze::~GameTimeFreeze() {
    Destroy();
}
