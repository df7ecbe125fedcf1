#pragma once

#include <string>

#include "engine/runtime/runtime.h"
#include "foundation/gameevents/game_event_data.h"

namespace veyran::content {

// The game event asset of that name, made on first need and found again after: a set piece's own
// events, which only its pieces send and hear.
inline Corvo::Common::GameEvents::GameEventData* NamedGameEvent(const std::string& name) {
    using Corvo::Common::GameEvents::GameEventData;
    if (auto* found = engine::Assets::Find<GameEventData>(name)) return found;
    return engine::Assets::Create<GameEventData>(name);
}

}  // namespace veyran::content
